// Every parameter can be reached from the editor: each of the 194 has a
// control bound to it on one of the five pages.
#include "EditorFixture.h"

using PageCoverage = EditorTest;

namespace
{
void collectTargets (juce::Component& c, std::set<int>& found)
{
    for (const char* key : { "veyraParam", "midiTarget" })
        if (const auto* value = c.getProperties().getVarPointer (key))
            if (const int index = (int) *value; index >= 0 && index < numParameters)
                found.insert (index);

    for (auto* child : c.getChildren())
        collectTargets (*child, found);
}
} // namespace

TEST_F (PageCoverage, EveryParameterHasAControlOnSomePage)
{
    auto& e = openEditor();
    std::set<int> found;
    for (int page = 0; page < 5; ++page)
        collectTargets (*e.pageAt (page), found);

    for (int index = 0; index < numParameters; ++index)
        EXPECT_TRUE (found.count (index) == 1) << parameterTable()[(size_t) index].id << " (" << index << ") has no control";
}
