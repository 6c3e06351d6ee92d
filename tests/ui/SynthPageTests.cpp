// The SYNTH page: its controls and where they sit, the three views, LINK TO
// A, the texture LOAD and CLEAR keys, and audio files dragged onto the
// editor.
#include "EditorFixture.h"

#include "processor/Material.h"
#include "ui/controls/Chip.h"
#include "ui/controls/Knob.h"
#include "ui/controls/Pill.h"
#include "ui/controls/Section.h"
#include "ui/controls/TextureDisplay.h"
#include "ui/controls/WaveDisplay.h"
#include "ui/editor/SynthPage.h"

#include <juce_audio_formats/juce_audio_formats.h>

#include <cmath>
#include <map>
#include <tuple>

using namespace editortest;
using namespace veyra::kesta::ui;

namespace
{
// Which control class a row expects; the switch in the binding test picks the cast and the round
// trip from it.
enum class Kind
{
    knob,
    pill,
    target,
    chip,
    segmented
};

// One control as the page must hold it: the parameter, the section it sits
// in ("" for the page itself), what it is, its caption or text, and the
// width of a chip or switch.
struct ControlRow
{
    int index;
    // The title of the enclosing Section, or "" for a control placed on the page itself.
    juce::String section;
    Kind kind;
    juce::String text;
    // Checked only for chips and segmented switches; knobs and pills keep 0.
    int width = 0;
};

// A control that both layers have: `a` is layer A's parameter and `b` is layer B's. The ROUTING
// target pills give the same parameter twice (147 and 147), so one parameter has a control in each
// layer's section.
struct LayerPair
{
    int a, b;
    const char* section;
    Kind kind;
    const char* text;
    int width = 0;
};

std::vector<ControlRow> expectedControls()
{
    // Rows are matched by parameter and section, not by position, so the order here is not
    // checked.
    const LayerPair layerRows[] = {
        { 0, 10, "OSC", Kind::pill, "ON" },
        { 3, 13, "OSC", Kind::pill, "SUPER" },
        { 1, 11, "OSC", Kind::knob, "SHAPE" },
        { 2, 12, "OSC", Kind::knob, "PW" },
        { 4, 14, "OSC", Kind::knob, "DETUNE" },
        { 5, 15, "OSC", Kind::knob, "SIDES" },
        { 6, 16, "OSC", Kind::knob, "OCT" },
        { 7, 17, "OSC", Kind::knob, "SEMI" },
        { 8, 18, "OSC", Kind::knob, "FINE" },
        { 9, 19, "OSC", Kind::knob, "LEVEL" },
        { 147, 147, "ROUTING", Kind::target, "FX 1" },
        { 148, 148, "ROUTING", Kind::target, "FX 2" },
        { 149, 150, "ROUTING", Kind::knob, "ECHO" },
        { 151, 152, "ROUTING", Kind::knob, "SPACE" },
        { 168, 169, "ROUTING", Kind::knob, "SEND 1" },
        { 174, 175, "ROUTING", Kind::knob, "SEND 2" },
        { 28, 130, "FILTER", Kind::segmented, "", 230 },
        { 29, 131, "FILTER", Kind::knob, "CUTOFF" },
        { 30, 132, "FILTER", Kind::knob, "RESO" },
        { 31, 133, "FILTER", Kind::knob, "DRIVE" },
        { 33, 135, "FILTER", Kind::knob, "ENV" },
        { 32, 134, "FILTER", Kind::knob, "KEY" },
        { 34, 136, "FILTER", Kind::knob, "VEL" },
        { 39, 141, "AMP ENV", Kind::segmented, "", 118 },
        { 35, 137, "AMP ENV", Kind::knob, "A" },
        { 36, 138, "AMP ENV", Kind::knob, "D" },
        { 37, 139, "AMP ENV", Kind::knob, "S" },
        { 38, 140, "AMP ENV", Kind::knob, "R" },
        { 44, 146, "FILTER ENV", Kind::segmented, "", 118 },
        { 40, 142, "FILTER ENV", Kind::knob, "A" },
        { 41, 143, "FILTER ENV", Kind::knob, "D" },
        { 42, 144, "FILTER ENV", Kind::knob, "S" },
        { 43, 145, "FILTER ENV", Kind::knob, "R" },
    };

    std::vector<ControlRow> rows;
    for (const auto& r : layerRows)
    {
        // Each pair becomes two rows with " A" and " B" added to the section name. The 33 pairs
        // give 66 rows, and the 27 shared rows below bring the total to 93 bound controls.
        rows.push_back ({ r.a, juce::String (r.section) + " A", r.kind, r.text, r.width });
        rows.push_back ({ r.b, juce::String (r.section) + " B", r.kind, r.text, r.width });
    }

    const ControlRow shared[] = {
        { 20, "OSC B", Kind::pill, "SYNC" },
        { 129, "", Kind::pill, "LINK TO A" },
        { 156, "TEXTURE", Kind::chip, "", 116 },
        { 163, "TEXTURE", Kind::pill, "KEYTRACK" },
        { 155, "GRAINS", Kind::knob, "LEVEL" },
        { 157, "GRAINS", Kind::knob, "POSITION" },
        { 158, "GRAINS", Kind::knob, "SIZE" },
        { 159, "GRAINS", Kind::knob, "DENSITY" },
        { 160, "GRAINS", Kind::knob, "SPRAY" },
        { 161, "GRAINS", Kind::knob, "SCAN" },
        { 162, "GRAINS", Kind::knob, "PITCH" },
        { 23, "SOURCES", Kind::chip, "", 52 },
        { 24, "SOURCES", Kind::chip, "", 84 },
        { 153, "SOURCES", Kind::chip, "", 84 },
        { 154, "SOURCES", Kind::chip, "", 100 },
        { 22, "SOURCES", Kind::knob, "SUB" },
        { 25, "SOURCES", Kind::knob, "NOISE" },
        { 26, "SOURCES", Kind::knob, "COLOR" },
        { 27, "SOURCES", Kind::knob, "DRIFT" },
        { 179, "FM", Kind::chip, "", 70 },
        { 21, "FM", Kind::knob, "A > B" },
        { 176, "FM", Kind::knob, "B > A" },
        { 177, "FM", Kind::knob, "FB A" },
        { 178, "FM", Kind::knob, "FB B" },
        { 45, "OUTPUT", Kind::knob, "LEVEL" },
        { 46, "OUTPUT", Kind::knob, "VELOCITY" },
        { 52, "OUTPUT", Kind::knob, "SPREAD" },
    };
    rows.insert (rows.end(), std::begin (shared), std::end (shared));
    return rows;
}

// The view (0 LAYER A, 1 LAYER B, 2 TEXTURE) a section belongs to; -1 for
// the ones every view shows.
int viewOf (const juce::String& section)
{
    // For example "FILTER ENV A" gives 0 and "OSC B" gives 1. The page-level "" also gives 1, so
    // LINK TO A counts as part of the LAYER B view, and "SOURCES" gives -1.
    if (section.endsWith (" A"))
        return 0;
    if (section.endsWith (" B") || section.isEmpty())
        return 1;
    if (section == "TEXTURE" || section == "GRAINS")
        return 2;
    return -1;
}

// Every component under the page bound to a parameter.
void collectBound (juce::Component& c, std::vector<juce::Component*>& out)
{
    // Any component carrying the "veyraParam" property counts as bound, the page itself included;
    // the search then goes on through its children.
    if (c.getProperties().contains ("veyraParam"))
        out.push_back (&c);
    for (auto* child : c.getChildren())
        collectBound (*child, out);
}

juce::String sectionTitleOf (juce::Component& c, juce::Component& page)
{
    // The nearest Section between the control and the page; a control with none above it gets "",
    // which matches page-level rows.
    for (auto* parent = c.getParentComponent(); parent != nullptr && parent != &page; parent = parent->getParentComponent())
        if (auto* section = dynamic_cast<Section*> (parent))
            return section->title;
    return {};
}

// Shown on the page: the component and its parents up to the page are
// visible.
bool visibleOnPage (juce::Component& c, juce::Component& page)
{
    // Walks up from the control itself. Reaching null before the page means the control is not
    // under the page, so it counts as not shown.
    for (auto* k = &c; k != &page; k = k->getParentComponent())
        if (k == nullptr || ! k->isVisible())
            return false;
    return true;
}

// A left press at x on a component, as JUCE hands it to mouseDown.
juce::MouseEvent pressAt (juce::Component& c, float x)
{
    // The press lands at the component's vertical middle, so only x picks the segment or tab.
    const juce::Point<float> at (x, (float) c.getHeight() / 2.0f);
    const auto now = juce::Time::getCurrentTime();
    // A single left click with full pressure; both the event component and the original component
    // are `c`, and the press and event times are the same moment.
    return juce::MouseEvent (juce::Desktop::getInstance().getMainMouseSource(), at,
                             juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier), 1.0f, 0.0f, 0.0f, 0.0f, 0.0f,
                             &c, &c, now, at, now, 1, false);
}

float snapped (juce::RangedAudioParameter& p, float plain)
{
    // Round trips a plain value through the normalised range, so it lands on a value the parameter
    // can hold (a stepped one rounds), and the 1e-4 checks compare like with like.
    return p.convertFrom0to1 (p.convertTo0to1 (plain));
}

juce::File scratch (const juce::String& name)
{
    // All scratch files share one folder in the temp directory, created on first use.
    auto dir = juce::File::getSpecialLocation (juce::File::tempDirectory).getChildFile ("veyra-synth-page-tests");
    dir.createDirectory();
    return dir.getChildFile (name);
}

// A sine of the given length, written through one of JUCE's writers.
juce::File writeSound (juce::AudioFormat& format, const juce::String& name, int frames)
{
    auto file = scratch (name);
    // JUCE's FileOutputStream appends to a file that already exists, so the old file is deleted
    // first, or each run would grow it.
    file.deleteFile();
    juce::AudioBuffer<float> buffer (1, frames);
    // A phase step of 0.05 radians gives a period of about 126 frames, about 382 Hz at 48 kHz, at
    // half of full scale.
    for (int i = 0; i < frames; ++i)
        buffer.setSample (0, i, 0.5f * std::sin ((float) i * 0.05f));

    auto stream = std::make_unique<juce::FileOutputStream> (file);
    // Mono, 16-bit, at 48 kHz. When the writer is made it takes over the stream, so the unique_ptr
    // lets go of it; the writer writes the file out when it is destroyed at the end of this scope.
    std::unique_ptr<juce::AudioFormatWriter> writer (format.createWriterFor (stream.get(), 48000.0, 1, 16, {}, 0));
    if (writer != nullptr)
    {
        stream.release();
        writer->writeFromAudioSampleBuffer (buffer, 0, frames);
    }
    return file;
}

juce::File goodWav (const juce::String& name = "good.wav")
{
    juce::WavAudioFormat wav;
    // 4800 frames, a tenth of a second at 48 kHz, well above the 256-frame minimum that the load
    // errors mention.
    return writeSound (wav, name, 4800);
}

juce::File goodFlac()
{
    juce::FlacAudioFormat flac;
    return writeSound (flac, "good.flac", 4800);
}

// A file named like a sound that holds text.
juce::File brokenFile (const juce::String& name)
{
    auto file = scratch (name);
    // Text that begins like a WAV header, so it has a sound extension and opening bytes but no
    // readable audio.
    file.replaceWithText ("RIFF, but not really");
    return file;
}

juce::File textFile()
{
    auto file = scratch ("notes.txt");
    file.replaceWithText ("not a sound");
    return file;
}
} // namespace

struct SynthPageTest : public EditorTest
{
    // Opens the editor only on first use and shows the SYNTH page; later calls reuse the same
    // editor.
    SynthPage& page()
    {
        if (editor == nullptr)
        {
            openEditor();
            editor->selectPage (1);
        }
        return editor->synthPage;
    }

    // The processor's current sample, or nullptr when none is loaded; tests compare this pointer
    // to prove a failed load kept the old sample.
    const TextureSample* sample() { return processor->engine.textureSample.load(); }
};

TEST_F (SynthPageTest, EveryControlTheLayoutGivesIsBoundInItsSectionAndView)
{
    auto& synth = page();
    const auto rows = expectedControls();

    std::vector<juce::Component*> bound;
    collectBound (synth, bound);
    // Equal counts, together with `used` below, make the matching one to one: no extra and no
    // missing bound control.
    ASSERT_EQ (bound.size(), rows.size()) << "a parameter control too many or too few";

    std::map<int, int> expectedCount;
    for (const auto& row : rows)
        ++expectedCount[row.index];

    // Marks controls already matched, so the two rows for parameter 147 (ROUTING A and ROUTING B)
    // must find two different pills.
    std::vector<bool> used (bound.size(), false);
    for (const auto& row : rows)
    {
        SCOPED_TRACE (parameterTable()[(size_t) row.index].id + " in '" + row.section + "'");

        // Find the control of this row: its parameter, in its section.
        juce::Component* control = nullptr;
        for (size_t i = 0; i < bound.size() && control == nullptr; ++i)
            if (! used[i] && (int) bound[i]->getProperties()["veyraParam"] == row.index
                && sectionTitleOf (*bound[i], synth) == row.section)
            {
                used[i] = true;
                control = bound[i];
            }
        ASSERT_NE (control, nullptr);
        // MIDI learn must point at the same parameter the control is bound to.
        EXPECT_EQ ((int) control->getProperties()["midiTarget"], row.index);

        auto& param = *processor->parameters[(size_t) row.index];
        const int at = row.index;

        switch (row.kind)
        {
            case Kind::knob:
            {
                auto* knob = dynamic_cast<Knob*> (control);
                ASSERT_NE (knob, nullptr);
                EXPECT_EQ (knob->label, row.text);
                EXPECT_FALSE (knob->large);

                // Checks both directions: the knob moves the parameter, and a host-side change
                // moves the knob back.
                const float moved = snapped (param, param.convertFrom0to1 (0.73f));
                knob->slider.setValue (moved, juce::sendNotificationSync);
                EXPECT_NEAR (plainValue (*processor, at), moved, 1e-4f);
                const float hosted = snapped (param, param.convertFrom0to1 (0.21f));
                setPlainValue (*processor, at, hosted);
                EXPECT_NEAR (knob->slider.getValue(), hosted, 1e-4);
                break;
            }
            case Kind::pill:
            {
                auto* pill = dynamic_cast<Pill*> (control);
                ASSERT_NE (pill, nullptr);
                EXPECT_EQ (pill->getButtonText(), row.text);
                EXPECT_EQ (pill->getProperties()["style"].toString(), "pill");

                // Toggling writes 0 or 1 to the parameter; the host then writes the old value back
                // and the pill must follow.
                const bool was = pill->getToggleState();
                pill->setToggleState (! was, juce::sendNotificationSync);
                EXPECT_EQ (plainValue (*processor, at), was ? 0.0f : 1.0f);
                setPlainValue (*processor, at, was ? 1.0f : 0.0f);
                EXPECT_EQ (pill->getToggleState(), was);
                break;
            }
            case Kind::target:
            {
                auto* pill = dynamic_cast<TargetPill*> (control);
                ASSERT_NE (pill, nullptr);
                EXPECT_EQ (pill->getButtonText(), row.text);
                // A target parameter holds 0 for the master, 1 for layer A and 2 for layer B,
                // while the pill's `target` counts layers from 0. For "ROUTING B" that gives a
                // value of 2 and a target of 1, and `3 - layerValue` picks the other layer, which
                // turns the pill off.
                const int layerValue = row.section.endsWith ("A") ? 1 : 2;
                EXPECT_EQ (pill->target, layerValue - 1);

                setPlainValue (*processor, at, 0.0f);
                EXPECT_FALSE (pill->getToggleState());
                pill->onClick();
                EXPECT_EQ (plainValue (*processor, at), (float) layerValue);
                EXPECT_TRUE (pill->getToggleState());
                setPlainValue (*processor, at, (float) (3 - layerValue));
                EXPECT_FALSE (pill->getToggleState());
                break;
            }
            case Kind::chip:
            {
                auto* chip = dynamic_cast<Chip*> (control);
                ASSERT_NE (chip, nullptr);
                EXPECT_EQ (chip->getWidth(), row.width);
                EXPECT_EQ (chip->getHeight(), 22);

                // The test expects `choose(last + 1)` to store `last`, so `choose` takes its
                // argument one above the stored choice index.
                const int last = chip->choices.size() - 1;
                setPlainValue (*processor, at, 0.0f);
                chip->choose (last + 1);
                EXPECT_EQ (plainValue (*processor, at), (float) last);
                setPlainValue (*processor, at, 0.0f);
                EXPECT_EQ (chip->current, 0);
                break;
            }
            case Kind::segmented:
            {
                auto* segmented = dynamic_cast<Segmented*> (control);
                ASSERT_NE (segmented, nullptr);
                EXPECT_EQ (segmented->getWidth(), row.width);
                EXPECT_EQ (segmented->getHeight(), 22);

                setPlainValue (*processor, at, 0.0f);
                // A press 2 units inside the right edge falls in the last segment, so the
                // parameter must hold the highest choice.
                segmented->mouseDown (pressAt (*segmented, (float) segmented->getWidth() - 2.0f));
                EXPECT_EQ (plainValue (*processor, at), (float) (segmented->choices.size() - 1));
                setPlainValue (*processor, at, 0.0f);
                EXPECT_EQ (segmented->current, 0);
                break;
            }
        }

        // Shown in its own view only (the shared sections in all three).
        for (int v = 0; v < 3; ++v)
        {
            synth.showView (v);
            const int home = viewOf (row.section);
            EXPECT_EQ (visibleOnPage (*control, synth), home < 0 || home == v) << "view " << v;
        }
    }
}

TEST_F (SynthPageTest, SectionsListTheirHeaderItemsAndKnobsInTheirOrder)
{
    auto& synth = page();

    // Knobs as "label=index" in the section's own order, so a wrong binding and a wrong order both
    // show up in one string.
    auto knobLabels = [] (Section& s)
    {
        juce::StringArray labels;
        for (auto& k : s.knobs)
            labels.add (k->label + "=" + juce::String (k->paramIndex));
        return labels.joinIntoString (" ");
    };
    auto headerItems = [] (Section& s)
    {
        juce::StringArray items;
        // A null entry in the header stands for a gap and is written as "gap".
        for (auto& h : s.header)
            items.add (h == nullptr ? juce::String ("gap") : h->getProperties()["veyraParam"].toString());
        return items.joinIntoString (" ");
    };

    struct Expected
    {
        Section* section;
        const char* title;
        const char* header;
        const char* knobs;
    };
    auto& a = synth.layers[0];
    auto& b = synth.layers[1];
    const Expected table[] = {
        { a.osc.get(), "OSC A", "0 3", "SHAPE=1 PW=2 DETUNE=4 SIDES=5 OCT=6 SEMI=7 FINE=8 LEVEL=9" },
        { b.osc.get(), "OSC B", "10 13 20", "SHAPE=11 PW=12 DETUNE=14 SIDES=15 OCT=16 SEMI=17 FINE=18 LEVEL=19" },
        { a.routing.get(), "ROUTING A", "147 148", "ECHO=149 SPACE=151 SEND 1=168 SEND 2=174" },
        { b.routing.get(), "ROUTING B", "147 148", "ECHO=150 SPACE=152 SEND 1=169 SEND 2=175" },
        { a.filter.get(), "FILTER A", "28", "CUTOFF=29 RESO=30 DRIVE=31 ENV=33 KEY=32 VEL=34" },
        { b.filter.get(), "FILTER B", "130", "CUTOFF=131 RESO=132 DRIVE=133 ENV=135 KEY=134 VEL=136" },
        { a.ampEnv.get(), "AMP ENV A", "39", "A=35 D=36 S=37 R=38" },
        { b.ampEnv.get(), "AMP ENV B", "141", "A=137 D=138 S=139 R=140" },
        { a.filterEnv.get(), "FILTER ENV A", "44", "A=40 D=41 S=42 R=43" },
        { b.filterEnv.get(), "FILTER ENV B", "146", "A=142 D=143 S=144 R=145" },
        { &synth.texture, "TEXTURE", "156 163", "" },
        { &synth.grains, "GRAINS", "", "LEVEL=155 POSITION=157 SIZE=158 DENSITY=159 SPRAY=160 SCAN=161 PITCH=162" },
        { &synth.sources, "SOURCES", "23 24 153 154", "SUB=22 NOISE=25 COLOR=26 DRIFT=27" },
        { &synth.fm, "FM", "179", "A > B=21 B > A=176 FB A=177 FB B=178" },
        { &synth.output, "OUTPUT", "", "LEVEL=45 VELOCITY=46 SPREAD=52" },
    };

    for (const auto& row : table)
    {
        SCOPED_TRACE (row.title);
        EXPECT_EQ (row.section->title, row.title);
        EXPECT_EQ (headerItems (*row.section), row.header);
        EXPECT_EQ (knobLabels (*row.section), row.knobs);
    }

    // The target pills of a layer stand for that layer, with its tooltip.
    for (int layer = 0; layer < 2; ++layer)
        for (auto& item : synth.layers[(size_t) layer].routing->header)
        {
            auto* pill = dynamic_cast<TargetPill*> (item.get());
            ASSERT_NE (pill, nullptr);
            EXPECT_EQ (pill->target, layer);
            EXPECT_EQ (pill->getTooltip(), juce::String ("Put this insert on layer ") + (layer == 0 ? "A" : "B")
                                               + " (off = on the master)");
        }

    EXPECT_EQ (synth.linkPill->getTooltip(), SynthPage::linkTooltip);
    EXPECT_EQ (synth.loadKey.getProperties()["style"].toString(), "pill");
    EXPECT_EQ (synth.clearKey.getProperties()["style"].toString(), "pill");
}

TEST_F (SynthPageTest, LayoutPlacesEverythingAtItsContentUnits)
{
    auto& e = openEditor();
    auto& synth = e.synthPage;
    e.selectPage (1);
    // The page's bounds in content units, below the page tabs.
    EXPECT_EQ (synth.getBounds(), juce::Rectangle<int> (24, 64, 952, 552));

    using R = juce::Rectangle<int>;
    struct Placed
    {
        const char* what;
        juce::Component* component;
        R bounds;
    };
    auto& a = synth.layers[0];
    auto& b = synth.layers[1];
    const Placed table[] = {
        { "tabs", &synth.tabs, R (0, 0, 450, 34) },
        { "LINK TO A", synth.linkPill.get(), R (466, 4, 110, 26) },
        { "OSC A", a.osc.get(), R (0, 46, 600, 170) },
        { "OSC B", b.osc.get(), R (0, 46, 600, 170) },
        { "ROUTING A", a.routing.get(), R (612, 46, 340, 170) },
        { "ROUTING B", b.routing.get(), R (612, 46, 340, 170) },
        { "FILTER A", a.filter.get(), R (0, 228, 400, 160) },
        { "FILTER B", b.filter.get(), R (0, 228, 400, 160) },
        { "AMP ENV A", a.ampEnv.get(), R (412, 228, 264, 160) },
        { "AMP ENV B", b.ampEnv.get(), R (412, 228, 264, 160) },
        { "FILTER ENV A", a.filterEnv.get(), R (688, 228, 264, 160) },
        { "FILTER ENV B", b.filterEnv.get(), R (688, 228, 264, 160) },
        { "TEXTURE", &synth.texture, R (0, 46, 952, 190) },
        { "GRAINS", &synth.grains, R (0, 248, 952, 140) },
        { "LOAD", &synth.loadKey, R (106, 10, 60, 22) },
        { "CLEAR", &synth.clearKey, R (172, 10, 60, 22) },
        { "SOURCES", &synth.sources, R (0, 400, 444, 152) },
        { "FM", &synth.fm, R (456, 400, 304, 152) },
        { "OUTPUT", &synth.output, R (772, 400, 180, 152) },
        // Header items, right to left from 12 units before the right edge.
        { "FILTER A switch", a.filter->header[0].get(), R (158, 10, 230, 22) },
        { "AMP ENV B switch", b.ampEnv->header[0].get(), R (134, 10, 118, 22) },
        { "TEXTURE chip", synth.texture.header[0].get(),
          R (940 - Section::headerButtonWidth ("KEYTRACK") - 6 - 116, 10, 116, 22) },
        { "FM chip", synth.fm.header[0].get(), R (222, 10, 70, 22) },
        { "SOURCES sub octave", synth.sources.header[0].get(), R (432 - 100 - 6 - 84 - 6 - 84 - 6 - 52, 10, 52, 22) },
        // Bodies: the wave 150 wide with the knobs after it, the texture
        // display across the section.
        { "OSC A wave", a.wave.get(), R (14, 54, 138, 102) },
        { "OSC B wave", b.wave.get(), R (14, 54, 138, 102) },
        { "OSC A first knob", a.osc->knobs[0].get(), R (158, 50, 54, 110) },
        { "OSC B last knob", b.osc->knobs[7].get(), R (158 + 7 * 54, 50, 54, 110) },
        { "texture display", synth.textureDisplay.get(), R (14, 54, 924, 122) },
        // Knob rows: the width left over shared evenly from x 8.
        { "GRAINS first knob", synth.grains.knobs[0].get(), R (8, 50, 133, 80) },
        { "OUTPUT last knob", synth.output.knobs[2].get(), R (8 + 2 * 54, 50, 54, 92) },
        { "FILTER B last knob", b.filter->knobs[5].get(), R (8 + 5 * 64, 50, 64, 100) },
    };

    for (const auto& row : table)
        EXPECT_EQ (row.component->getBounds(), row.bounds) << row.what;

    EXPECT_EQ (synth.loadKey.getParentComponent(), &synth.texture);
    EXPECT_EQ (synth.clearKey.getParentComponent(), &synth.texture);
    EXPECT_EQ (synth.linkPill->getParentComponent(), &synth);
    EXPECT_EQ (synth.textureDisplay->getParentComponent(), &synth.texture);

    // Each wave shows its own oscillator and lets clicks through to its section.
    for (int layer = 0; layer < 2; ++layer)
    {
        auto& wave = *synth.layers[(size_t) layer].wave;
        // The wave sits inside its own layer's OSC section and shows that layer's oscillator.
        EXPECT_EQ (wave.osc, layer);
        EXPECT_EQ (wave.getParentComponent(), synth.layers[(size_t) layer].osc.get());
        bool clicks = true, childClicks = true;
        // Neither the wave nor its children take clicks, so a click on the wave reaches the
        // section under it.
        wave.getInterceptsMouseClicks (clicks, childClicks);
        EXPECT_FALSE (clicks || childClicks);
    }
}

TEST_F (SynthPageTest, TabsSwitchTheViewAndLinkGreysLayerBWithoutCopying)
{
    auto& synth = page();
    // LINK is on, and the two cutoffs differ (800 vs 3000), so any copy from A to B would show in
    // B's cutoff.
    setPlainValue (*processor, ParamIndex::layerBLink, 1.0f);
    setPlainValue (*processor, ParamIndex::filterCutoff, 800.0f);
    setPlainValue (*processor, ParamIndex::filterBCutoff, 3000.0f);
    pump (200);

    auto noteShows = [&]
    {
        // The strip right of the 450-unit tabs on the tab row; any pixel that is not fully
        // transparent there means the linked note is drawn.
        const auto image = synth.createComponentSnapshot ({ 600, 0, 352, 34 }, false, 1.0f);
        for (int y = 0; y < image.getHeight(); ++y)
            for (int x = 0; x < image.getWidth(); ++x)
                if (image.getPixelAt (x, y).getAlpha() > 0)
                    return true;
        return false;
    };
    auto greyed = [&] (int which)
    {
        auto& b = synth.layers[1];
        Section* sections[] = { b.filter.get(), b.ampEnv.get(), b.filterEnv.get() };
        auto* s = sections[which];
        // Greyed means the overlay text, disabled input and an alpha of 140/255, about 0.55; the
        // 0.01 margin allows for float rounding.
        return s->overlay == "LINKED TO A" && ! s->isEnabled() && std::abs (s->getAlpha() - 140.0f / 255.0f) < 0.01f;
    };
    auto allGreyed = [&] { return greyed (0) && greyed (1) && greyed (2); };
    auto noneGreyed = [&]
    {
        auto& b = synth.layers[1];
        for (auto* s : { b.filter.get(), b.ampEnv.get(), b.filterEnv.get() })
            if (s->overlay.isNotEmpty() || ! s->isEnabled() || s->getAlpha() < 1.0f)
                return false;
        return true;
    };

    // A click on a tab picks its view.
    for (const int tab : { 1, 2, 0, 1 })
    {
        // Each of the three tabs is 150 units wide, so tab t is pressed at its middle, t × 150 +
        // 75: x 225 for LAYER B.
        synth.tabs.mouseDown (pressAt (synth.tabs, (float) tab * 150.0f + 75.0f));
        EXPECT_EQ (synth.view, tab);
        EXPECT_EQ (synth.tabs.current, tab);
        EXPECT_EQ (noteShows(), tab == 1);
        EXPECT_EQ (synth.linkPill->isVisible(), tab == 1);
    }
    // Only B's filter and envelopes grey out; B's OSC and ROUTING stay usable.
    EXPECT_TRUE (allGreyed());
    auto& bOsc = *synth.layers[1].osc;
    auto& bRouting = *synth.layers[1].routing;
    EXPECT_TRUE (bOsc.isEnabled() && bRouting.isEnabled() && bOsc.overlay.isEmpty());

    // LINK off by the host: un-greyed at the next tick, nothing copied.
    setPlainValue (*processor, ParamIndex::layerBLink, 0.0f);
    // A host change is picked up on the page's next tick, not at once, so the look still shows
    // LINK on right after it.
    EXPECT_TRUE (allGreyed());
    EXPECT_TRUE (waitFor ("LAYER B un-greyed", noneGreyed));
    EXPECT_FALSE (noteShows());
    EXPECT_NEAR (plainValue (*processor, ParamIndex::filterBCutoff), 3000.0f, 0.5f);

    // Undone: the look follows, the values stay.
    flushedUndo (*processor);
    processor->undoManager.beginNewTransaction ("LINK");
    setPlainValue (*processor, ParamIndex::layerBLink, 1.0f);
    flushedUndo (*processor);
    EXPECT_TRUE (waitFor ("LAYER B greyed", allGreyed));
    processor->undoManager.undo();
    EXPECT_EQ (plainValue (*processor, ParamIndex::layerBLink), 0.0f);
    EXPECT_TRUE (waitFor ("LAYER B un-greyed after the undo", noneGreyed));
    EXPECT_NEAR (plainValue (*processor, ParamIndex::filterBCutoff), 3000.0f, 0.5f);

    // A change between two ticks followed at once by a view change: the
    // view shows the parameter as it is, and keeps showing it.
    for (const float link : { 1.0f, 0.0f, 1.0f })
    {
        // The value changes between ticks and the view is shown again at once: `showView` must
        // read the current value itself, and the next ticks must not bring back an older look.
        setPlainValue (*processor, ParamIndex::layerBLink, link);
        synth.showView (1);
        EXPECT_EQ (allGreyed(), link > 0.5f);
        EXPECT_EQ (noneGreyed(), link < 0.5f);
        ASSERT_TRUE (runTimersDueWithin (300)); // the page's next ticks
        EXPECT_EQ (allGreyed(), link > 0.5f);
        EXPECT_EQ (noteShows(), link > 0.5f);
    }

    // The LAYER A and TEXTURE views never show the note.
    for (const int v : { 0, 2 })
    {
        synth.showView (v);
        EXPECT_FALSE (noteShows()) << v;
    }
}

TEST_F (SynthPageTest, TargetPillsShowWhichLayerHoldsTheInsert)
{
    auto& synth = page();
    auto fx1 = [&] (int layer) { return dynamic_cast<TargetPill*> (synth.layers[(size_t) layer].routing->header[0].get()); };

    // 2 puts FX 1 on layer B, so only B's pill is lit.
    setPlainValue (*processor, ParamIndex::fx1Target, 2.0f);
    EXPECT_FALSE (fx1 (0)->getToggleState());
    EXPECT_TRUE (fx1 (1)->getToggleState());

    // Clicking A's pill moves the insert to A (1), and a second click turns it off (0, on the
    // master); after each click the pills follow.
    fx1 (0)->triggerClick();
    ASSERT_TRUE (runPostedMessages());
    EXPECT_EQ (plainValue (*processor, ParamIndex::fx1Target), 1.0f);
    EXPECT_TRUE (fx1 (0)->getToggleState());
    EXPECT_FALSE (fx1 (1)->getToggleState());

    fx1 (0)->triggerClick();
    ASSERT_TRUE (runPostedMessages());
    EXPECT_EQ (plainValue (*processor, ParamIndex::fx1Target), 0.0f);
    EXPECT_FALSE (fx1 (0)->getToggleState() || fx1 (1)->getToggleState());
}

TEST_F (SynthPageTest, ChosenTextureLoadsAndOneThatCannotBeReadSaysWhyAndChangesNothing)
{
    auto& synth = page();
    const auto good = goodWav();

    synth.textureChosen (good);
    ASSERT_NE (sample(), nullptr);
    EXPECT_EQ (processor->texturePath, good.getFullPathName());
    EXPECT_TRUE (editor->statusText.isEmpty());

    const auto* loaded = sample();
    juce::AudioFormatManager formats;
    formats.registerBasicFormats();
    // The m4a message depends on whether this build registers an m4a decoder.
    const bool m4aDecodes = formats.findFormatForFileExtension (".m4a") != nullptr;

    struct Bad
    {
        juce::File file;
        juce::String status;
    };
    const Bad bad[] = {
        { brokenFile ("broken.wav"), "TEXTURE  |  cannot read broken.wav: damaged, not audio, or shorter than 256 frames" },
        { scratch ("gone.wav"), "TEXTURE  |  gone.wav was not found" },
        { textFile(), "TEXTURE  |  notes.txt is not a sound file" },
        { scratch ("folder.wav"), "TEXTURE  |  folder.wav is not a file" },
        { brokenFile ("voice.m4a"), m4aDecodes ? "TEXTURE  |  cannot read voice.m4a: damaged, not audio, or shorter than 256 frames"
                                               : "TEXTURE  |  cannot read voice.m4a: no decoder for .m4a files here" },
    };
    // Run after the table is built: gone.wav must not exist and folder.wav is a directory, which
    // gives the "not found" and "not a file" cases.
    scratch ("gone.wav").deleteFile();
    scratch ("folder.wav").createDirectory();

    // A failed choice must leave the loaded sample pointer and its path unchanged.
    for (const auto& row : bad)
    {
        editor->setStatus ({});
        synth.textureChosen (row.file);
        EXPECT_EQ (editor->statusText, row.status);
        EXPECT_EQ (sample(), loaded);
        EXPECT_EQ (processor->texturePath, good.getFullPathName());
    }

    // Cancelled: nothing at all.
    editor->setStatus ({});
    // An empty File is what a cancelled chooser gives: no change and no status text.
    synth.textureChosen (juce::File());
    EXPECT_EQ (sample(), loaded);
    EXPECT_TRUE (editor->statusText.isEmpty());

    // CLEAR lets go of the sample and both paths; a second CLEAR is harmless.
    {
        // The path is written under the processor's message lock.
        const std::lock_guard<std::recursive_mutex> lock (processor->messageLock);
        processor->missingTexturePath = "/somewhere/else.wav";
    }
    // The second pass runs with nothing loaded and must leave the same empty state.
    for (int i = 0; i < 2; ++i)
    {
        synth.clearKey.triggerClick();
        ASSERT_TRUE (runPostedMessages());
        EXPECT_EQ (sample(), nullptr);
        EXPECT_TRUE (processor->texturePath.isEmpty());
        EXPECT_TRUE (processor->missingTexturePath.isEmpty());
    }
}

//==============================================================================
using SampleDrop = SynthPageTest;

TEST_F (SampleDrop, OnlyDragsCarryingAnAudioFileInterestTheEditor)
{
    auto& e = openEditor();
    const struct
    {
        juce::StringArray files;
        bool interested;
    } table[] = {
        { {}, false },
        { { "/tmp/notes.txt" }, false },
        { { "/tmp/picture.png", "/tmp/folder" }, false },
        { { "/tmp/LOUD.WAV" }, true },
        { { "/tmp/notes.txt", "/tmp/tone.flac" }, true },
        { { "/tmp/a.aif" }, true },  { { "/tmp/a.aiff" }, true }, { { "/tmp/a.ogg" }, true },
        { { "/tmp/a.mp3" }, true },  { { "/tmp/a.m4a" }, true },  { { "/tmp/a.Caf" }, true },
        { { "/tmp/wav" }, false },   { { "/tmp/a.wave" }, false },
    };
    // Extensions match without regard to case (LOUD.WAV, a.Caf), and one audio file among others
    // is enough; a bare "wav" name and ".wave" are not taken.
    for (const auto& row : table)
        EXPECT_EQ (e.isInterestedInFileDrag (row.files), row.interested) << row.files.joinIntoString (", ");
}

TEST_F (SampleDrop, DraggingShowsTheTextureViewAndItStaysAfterTheDragLeaves)
{
    auto& e = openEditor();
    // View 1 is set while the editor shows page 0, so the drag must switch both the page and the
    // SYNTH view.
    e.synthPage.showView (1);
    ASSERT_EQ (e.currentPage, 0);

    const juce::StringArray files { "/tmp/notes.txt", "/tmp/tone.WAV" };
    e.fileDragEnter (files, 10, 10);
    EXPECT_EQ (e.currentPage, 1);
    for (int k = 0; k < 5; ++k)
    {
        EXPECT_EQ (e.pageAt (k)->isVisible(), k == 1);
        EXPECT_EQ (e.tabs[(size_t) k].getToggleState(), k == 1);
    }
    EXPECT_EQ (e.synthPage.view, 2);
    EXPECT_TRUE (e.synthPage.texture.isVisible());
    EXPECT_TRUE (e.synthPage.textureDisplay->dropHighlight);

    e.fileDragExit (files);
    EXPECT_FALSE (e.synthPage.textureDisplay->dropHighlight);
    EXPECT_EQ (e.currentPage, 1);
    EXPECT_EQ (e.synthPage.view, 2);

    // A drop ends the highlight too.
    e.fileDragEnter (files, 10, 10);
    e.filesDropped (files, 10, 10);
    EXPECT_FALSE (e.synthPage.textureDisplay->dropHighlight);
}

TEST_F (SampleDrop, DropLoadsTheFirstFileThatReads)
{
    auto& e = openEditor();
    const auto broken = brokenFile ("broken.wav");
    const auto flac = goodFlac();
    const auto text = textFile();

    // A text file alone changes nothing.
    e.filesDropped ({ text.getFullPathName() }, 0, 0);
    EXPECT_EQ (sample(), nullptr);
    EXPECT_EQ (e.currentPage, 0);
    EXPECT_TRUE (e.statusText.isEmpty());

    // A broken .wav, then a good .flac: the .flac, and no complaint.
    e.filesDropped ({ text.getFullPathName(), broken.getFullPathName(), flac.getFullPathName() }, 0, 0);
    ASSERT_NE (sample(), nullptr);
    EXPECT_EQ (processor->texturePath, flac.getFullPathName());
    EXPECT_TRUE (e.statusText.isEmpty());

    // Only files that cannot be read: the sample stays, the first says why.
    const auto* loaded = sample();
    // When no file reads, the status names the first file's failure and no undo action is
    // recorded.
    e.filesDropped ({ broken.getFullPathName(), brokenFile ("other.aiff").getFullPathName() }, 0, 0);
    EXPECT_EQ (sample(), loaded);
    EXPECT_EQ (processor->texturePath, flac.getFullPathName());
    EXPECT_EQ (e.statusText, "TEXTURE  |  cannot read broken.wav: damaged, not audio, or shorter than 256 frames");
    EXPECT_EQ (flushedUndo (*processor).getNumActionsInCurrentTransaction(), 0);
}

//==============================================================================
struct WindowSynthPage : public WindowTest
{
    // Until the page's ticks and a gesture's second naming have run.
    void settle()
    {
        EXPECT_TRUE (runTimersDueWithin (400));
        // Moves the event clock on, so the next click is not read as a double click.
        eventTime += 2000;
    }

    int undoSteps() { return flushedUndo (*processor).getUndoDescriptions().size(); }

    // Ctrl+Shift+Z redoes and Ctrl+Z undoes, sent as key presses to the window.
    bool redo() { return key (juce::KeyPress ('z', juce::ModifierKeys::ctrlModifier | juce::ModifierKeys::shiftModifier, 0)); }
    bool undo() { return key (juce::KeyPress ('z', juce::ModifierKeys::ctrlModifier, 0)); }
};

TEST_F (WindowSynthPage, ClickingLinkOffCopiesLayerAFilterAndEnvelopesInOneStep)
{
    auto& e = openWindow();
    auto& synth = e.synthPage;

    // Layer A's and layer B's filter and envelopes all different, LINK on.
    processor->undoManager.beginNewTransaction ("SETUP");
    // 17 parameters from 28 (layer A's filter and envelopes) and from 130 (layer B's) are set to
    // values that never meet: A goes 0.2 + 0.03k and B goes 0.85 − 0.04k, so at k = 16 they are
    // 0.68 and 0.21.
    for (int k = 0; k < 17; ++k)
    {
        processor->parameters[(size_t) (28 + k)]->setValueNotifyingHost (0.2f + 0.03f * (float) k);
        processor->parameters[(size_t) (130 + k)]->setValueNotifyingHost (0.85f - 0.04f * (float) k);
    }
    // Layer B's oscillator level lies outside 130–146, so it must not be copied.
    setPlainValue (*processor, ParamIndex::oscBLevel, 0.3f);
    setPlainValue (*processor, ParamIndex::layerBLink, 1.0f);
    flushedUndo (*processor);
    settle();

    click (e.tabs[1]);
    // x 225 is the middle of the LAYER B tab, the only view where the pill shows.
    click (synth.tabs, { 225.0f, 17.0f });
    settle();
    ASSERT_EQ (synth.view, 1);
    ASSERT_TRUE (synth.linkPill->isShowing());

    const auto before = processor->currentParameterValues();
    const int steps = undoSteps();

    click (*synth.linkPill);
    settle();

    const auto after = processor->currentParameterValues();
    const auto moved = editortest::movedParameters (before, after);
    // Turning LINK off moves LINK itself and then copies A's 17 values to B, in parameter order.
    std::vector<int> expected { ParamIndex::layerBLink };
    for (int k = 0; k < 17; ++k)
        expected.push_back (130 + k);
    EXPECT_EQ (moved, expected);
    for (int k = 0; k < 17; ++k)
        EXPECT_EQ (after[(size_t) (130 + k)], before[(size_t) (28 + k)]) << parameterTable()[(size_t) (130 + k)].id;

    // One step, undone and redone whole.
    EXPECT_EQ (undoSteps(), steps + 1);
    EXPECT_EQ (transactionLabel (processor->undoManager.getUndoDescription()),
               parameterTable()[(size_t) ParamIndex::layerBLink].name + " + 17 MORE");
    EXPECT_TRUE (undo());
    settle();
    EXPECT_EQ (processor->currentParameterValues(), before);
    EXPECT_TRUE (redo());
    settle();
    EXPECT_EQ (processor->currentParameterValues(), after);

    // Clicked on again: only LINK moves.
    click (*synth.linkPill);
    settle();
    auto relinked = after;
    // Turning LINK on again copies nothing back: only LINK returns to 1.
    relinked[(size_t) ParamIndex::layerBLink] = 1.0f;
    EXPECT_EQ (processor->currentParameterValues(), relinked);
}

TEST_F (WindowSynthPage, EachLoadOpensANewChooserInPlaceOfTheLast)
{
    auto& e = openWindow();
    auto& synth = e.synthPage;
    e.selectPage (1);
    synth.showView (2);
    settle();

    // Counts visible desktop windows with the chooser's title, so a second chooser opened beside
    // the first would count 2.
    auto openChoosers = []
    {
        int n = 0;
        auto& desktop = juce::Desktop::getInstance();
        for (int i = 0; i < desktop.getNumComponents(); ++i)
            if (auto* c = desktop.getComponent (i); c->isVisible() && c->getName() == "Load a TEXTURE sample")
                ++n;
        return n;
    };

    click (synth.loadKey);
    pump (300);
    auto* first = synth.chooser.get();
    ASSERT_NE (first, nullptr);
    EXPECT_EQ (openChoosers(), 1);

    // A second load must replace the open chooser, not add one.
    synth.loadTextureWithChooser();
    pump (300);
    EXPECT_NE (synth.chooser.get(), nullptr);
    EXPECT_EQ (openChoosers(), 1);

    // Destroying the chooser takes its window off the desktop.
    synth.chooser.reset();
    pump (100);
    EXPECT_EQ (openChoosers(), 0);
}

//==============================================================================
// Pictures of the page to look at, not a check: the three views (LAYER B
// linked and unlinked) in both skins at 100 %. Run with
//   VEYRA_SNAPSHOT_DIR=/tmp/shots veyra_ui_tests --gtest_also_run_disabled_tests --gtest_filter='SynthPageSnapshots.*'
using SynthPageSnapshots = SynthPageTest;

TEST_F (SynthPageSnapshots, DISABLED_ThreeViewsInBothSkins)
{
    auto& e = openEditor();
    auto& synth = e.synthPage;
    e.selectPage (1);
    ASSERT_TRUE (processor->loadTextureFile (goodWav ("texture.wav")));

    for (const int skin : { 1, 0 })
    {
        e.setSkin (skin);
        const juce::String name = juce::String ("synth-") + (skin == 0 ? "veyra" : "space") + "-";
        // The view, the LINK value and the snapshot name for each picture; LAYER B is shown both
        // linked and unlinked.
        for (const auto& [view, link, what] : { std::tuple { 0, 1.0f, "a" }, std::tuple { 1, 1.0f, "b-linked" },
                                                std::tuple { 1, 0.0f, "b" }, std::tuple { 2, 1.0f, "texture" } })
        {
            setPlainValue (*processor, ParamIndex::layerBLink, link);
            synth.showView (view);
            pump (200);
            keepSnapshot (paintEditor(), name + what);
        }
    }
}
