/*
 * Names undo steps after the parameters they changed. makeOwnStep opens a transaction and
 * snapshots the values as stored in the value tree, then runs the change. nameOwnStep then
 * compares before and after to title the transaction, as "NAME  a > b" for one change or "NAME + 2
 * MORE" for three. The processor's messageLock is held while the tree and the undo manager are
 * read.
 */
#include "ui/controls/StepNames.h"

#include "processor/Material.h"
#include "processor/PluginProcessor.h"

#include <cmath>
#include <map>
#include <mutex>

namespace veyra::kesta::ui
{
namespace
{
int indexOfParameterId (const juce::String& id)
{
    // The id-to-index map is built once, on first use, and the static initialiser is thread-safe;
    // an unknown id gives -1.
    static const auto indices = []
    {
        std::map<juce::String, int> map;
        const auto& table = parameterTable();
        for (int i = 0; i < numParameters; ++i)
            map.emplace (table[(size_t) i].id, i);
        return map;
    }();

    const auto found = indices.find (id);
    return found != indices.end() ? found->second : -1;
}

juce::String valueText (juce::RangedAudioParameter& parameter, float plain)
{
    // Converts the plain value to the normalised form getText expects, with up to 24 characters of
    // text.
    return parameter.getText (parameter.convertTo0to1 (plain), 24);
}
} // namespace

ParameterSnapshot recordedParameterValues (VeyraKestaProcessor& processor)
{
    const std::lock_guard<std::recursive_mutex> lock (processor.messageLock);

    // Starts from the current values, so a parameter without a tree entry still has a value. A
    // tree entry overrides it, and only the first entry for each id counts.
    ParameterSnapshot values = processor.currentParameterValues();
    std::array<bool, numParameters> held {};

    static const juce::Identifier idKey ("id"), valueKey ("value");
    for (const auto& child : processor.valueTreeState.state)
    {
        const int index = indexOfParameterId (child.getProperty (idKey).toString());
        if (index < 0 || held[(size_t) index])
            continue;

        if (const auto* value = child.getPropertyPointer (valueKey))
        {
            values[(size_t) index] = (float) *value;
            held[(size_t) index] = true;
        }
    }

    return values;
}

juce::String changeLabel (VeyraKestaProcessor& processor, const ParameterSnapshot& before,
                          const ParameterSnapshot& after)
{
    int first = -1, count = 0;
    for (int i = 0; i < numParameters; ++i)
    {
        // Differences of 1e-6 or less count as no change.
        if (std::abs (before[(size_t) i] - after[(size_t) i]) > 1.0e-6f)
        {
            if (first < 0)
                first = i;
            ++count;
        }
    }

    if (count == 0)
        return "CHANGE";

    // The label names the lowest-indexed changed parameter; three changes starting at index 5 give
    // that parameter's name + " + 2 MORE".
    const auto& name = parameterTable()[(size_t) first].name;
    if (count > 1)
        return name + " + " + juce::String (count - 1) + " MORE";

    auto& parameter = *processor.parameters[(size_t) first];
    return name + "  " + valueText (parameter, before[(size_t) first]) + " > " + valueText (parameter, after[(size_t) first]);
}

bool nameChangeStep (VeyraKestaProcessor& processor, const ParameterSnapshot& before)
{
    return nameOwnStep (processor, before, {}).isNotEmpty();
}

juce::String nameOwnStep (VeyraKestaProcessor& processor, const ParameterSnapshot& before, const juce::String& ownName)
{
    const std::lock_guard<std::recursive_mutex> lock (processor.messageLock);

    // Called for its effect of flushing parameter values into the tree before
    // recordedParameterValues reads it; the returned copy is unused.
    processor.valueTreeState.copyState();

    auto& undo = processor.undoManager;
    const auto current = undo.getCurrentTransactionName();
    // Renames only a transaction that holds actions and is either unnamed or already named
    // ownName. A transaction named elsewhere keeps its name, and the empty result reports that.
    if (undo.getNumActionsInCurrentTransaction() <= 0 || ! (current.isEmpty() || (ownName.isNotEmpty() && current == ownName)))
        return {};

    const auto name = makeTransactionName (changeLabel (processor, before, recordedParameterValues (processor)));
    undo.setCurrentTransactionName (name);
    return name;
}

void makeOwnStep (VeyraKestaProcessor& processor, const std::function<void()>& change)
{
    ParameterSnapshot before;
    {
        const std::lock_guard<std::recursive_mutex> lock (processor.messageLock);
        // The transaction opens before the snapshot, so every action that change() adds falls into
        // it.
        processor.undoManager.beginNewTransaction();
        before = recordedParameterValues (processor);
    }

    change();
    // The lock is released while change() runs, and nameOwnStep takes it again for the naming.
    nameChangeStep (processor, before);
}
} // namespace veyra::kesta::ui
