/*
 * Tests the one XML reader, parseXmlBytes, two ways. The reader must parse what the program writes
 * into the same tree juce::parseXML builds. It must refuse hostile documents before JUCE's parser
 * sees them. The first test covers the state block, preset files with and without a byte order
 * mark, and a hand-written document. The second calls the reader on each hostile document inside
 * holdsInChild and expects nullptr. The third writes each hostile document into the state block, a
 * user preset file and the MIDI map file. After every read it compares the saved state with a
 * snapshot taken at the start.
 */
#include "TestSupport.h"

#include "processor/SafeReading.h"

#include <string>
#include <vector>

namespace
{
    std::unique_ptr<juce::XmlElement> parse (const std::string& text)
    {
        // Passes the bytes with their length. The reader, not the string, decides where a zero
        // byte ends the text, as the last two checks of the first test show.
        return parseXmlBytes (text.data(), text.size());
    }

    std::string repeated (const std::string& piece, int times)
    {
        std::string out;
        for (int i = 0; i < times; ++i)
            out += piece;
        return out;
    }

    std::string stateXmlOf (VeyraKestaProcessor& p)
    {
        juce::MemoryBlock block;
        p.getStateInformation (block);
        // Skips the block's first 8 bytes and drops its last byte. A 100-byte block gives 91 bytes
        // of text starting at offset 8.
        return std::string (static_cast<const char*> (block.getData()) + 8, block.getSize() - 9);
    }

    // Documents no reader may hand to JUCE's parser. Several of them made it
    // loop forever, overflow the stack or read past its buffer.
    const std::vector<std::pair<const char*, std::string>>& hostileDocuments()
    {
        // Built once, because the static holds the two 100000-level strings for every later call.
        static const std::vector<std::pair<const char*, std::string>> documents {
            { "processing instruction in the root", "<VEYRA_KESTA><?pi?>text</VEYRA_KESTA>" },
            { "processing instruction before the root", "<?xml version=\"1.0\"?><?pi?><VEYRA_KESTA/>" },
            { "processing instruction after the root", "<VEYRA_KESTA/><?pi?>" },
            { "style sheet", "<?xml-stylesheet href=\"a\"?><VEYRA_KESTA/>" },
            { "second declaration", "<?xml version=\"1.0\"?><?xml version=\"1.0\"?><VEYRA_KESTA/>" },
            { "four levels", "<VEYRA_KESTA><MIDI_MAP><LINK><X/></LINK></MIDI_MAP></VEYRA_KESTA>" },
            { "100000 levels", repeated ("<a>", 100000) + repeated ("</a>", 100000) },
            { "100000 open tags", repeated ("<a>", 100000) },
            { "lone continuation byte", "<VEYRA_KESTA presetName=\"\x80\"/>" },
            { "cut two-byte sequence at the end", "<VEYRA_KESTA/>\xc3" },
            { "cut four-byte sequence at the end", "<VEYRA_KESTA/>\xf0\x9f\x98" },
            { "overlong slash", "<VEYRA_KESTA presetName=\"\xc0\xaf\"/>" },
            { "surrogate", "<VEYRA_KESTA presetName=\"\xed\xa0\x80\"/>" },
            { "beyond U+10FFFF", "<VEYRA_KESTA presetName=\"\xf4\x90\x80\x80\"/>" },
            { "byte FF", "<VEYRA_KESTA presetName=\"\xff\"/>" },
            { "UTF-16", std::string ("\xff\xfe<\0A\0/\0>\0", 10) },
            { "cut in the declaration", "<?xml version=\"1.0\" enc" },
            { "cut in the root's name", "<?xml version=\"1.0\"?> <VEYRA_KE" },
            { "cut in the root's attribute", "<VEYRA_KESTA presetName=\"Dark" },
            { "cut after the root's start tag", "<VEYRA_KESTA presetName=\"Dark\">" },
            { "cut in a child", "<VEYRA_KESTA><PARAM id=\"drift\" val" },
            { "cut before the root's end", "<VEYRA_KESTA><PARAM id=\"drift\" value=\"1\"/>" },
            { "cut in the root's end tag", "<VEYRA_KESTA><PARAM id=\"drift\" value=\"1\"/></VEYRA_KES" },
            { "end tag without '>'", "<VEYRA_KESTA></VEYRA_KESTA" },
            { "crossed tags", "<VEYRA_KESTA><A></VEYRA_KESTA></A>" },
            { "two roots", "<VEYRA_KESTA/><VEYRA_KESTA/>" },
            { "text after the root", "<VEYRA_KESTA/>more" },
            { "text before the root", "x<VEYRA_KESTA/>" },
            { "open comment", "<VEYRA_KESTA><!-- </VEYRA_KESTA>" },
            { "open CDATA", "<VEYRA_KESTA><![CDATA[ </VEYRA_KESTA>" },
            { "hex reference cut", "<VEYRA_KESTA>&#x" },
            { "hex reference without digits", "<VEYRA_KESTA a=\"&#x\"/>" },
            { "reference to character 0", "<VEYRA_KESTA a=\"&#0;\"/>" },
            { "reference to a surrogate", "<VEYRA_KESTA a=\"&#xD800;\"/>" },
            { "reference beyond U+10FFFF", "<VEYRA_KESTA a=\"&#1114112;\"/>" },
            { "unknown entity", "<VEYRA_KESTA a=\"&ext;\"/>" },
            { "bare ampersand", "<VEYRA_KESTA a=\"R&B\"/>" },
            { "'<' in an attribute", "<VEYRA_KESTA a=\"<\"/>" },
            { "attribute without quotes", "<VEYRA_KESTA a=1/>" },
            { "attribute without value", "<VEYRA_KESTA a/>" },
            { "attributes without space", "<VEYRA_KESTA a=\"1\"b=\"2\"/>" },
            { "doctype", "<!DOCTYPE VEYRA_KESTA [ <!ENTITY e \"x\"> ]><VEYRA_KESTA a=\"&e;\"/>" },
            { "no root", "<?xml version=\"1.0\"?>" },
            { "nothing", "" },
        };
        return documents;
    }
}

using XmlReading = JuceTest;

TEST_F (XmlReading, ReadsWhatTheProgramWrites)
{
    auto p = makeProcessor();
    // The name mixes 2-, 3- and 4-byte UTF-8 with &, <, >, a quote and a newline, so writing and
    // reading must carry every escape and every multi-byte sequence through.
    p->presetName = juce::String::fromUTF8 ("Pad \xc3\xa9\xe2\x82\xac\xf0\x9f\x8e\xb9 & <1>\n\"q\"");
    p->midiMap->links[130].store (ParamIndex::filterCutoff + 1);

    const auto tree = p->createStateTree();
    const auto fileText = tree.createXml()->toString(); // declaration, CR LF, indentation

    const std::vector<std::pair<const char*, std::string>> documents {
        { "state block text", stateXmlOf (*p) },
        { "preset file", fileText.toStdString() },
        { "preset file with a byte order mark", "\xef\xbb\xbf" + fileText.toStdString() },
        { "comments, CDATA and references", "<!-- a --><A x='&#233;&#x1F3B9;&#1;&amp;&lt;&gt;&quot;&apos;'>t<![CDATA[<&>]]><!--b--><B/>\r\n</A >\n<!-- c -->\n" },
    };

    for (const auto& [name, text] : documents)
    {
        // A prefix test. The byte order mark is removed only for JUCE's reference parse. parse
        // still gets it and must skip it itself.
        const auto withoutMark = text.rfind ("\xef\xbb\xbf", 0) == 0 ? text.substr (3) : text;
        auto expected = juce::parseXML (juce::String::fromUTF8 (withoutMark.data(), (int) withoutMark.size()));
        auto xml = parse (text);
        ASSERT_NE (xml, nullptr) << name;
        // Passing false means attributes must also come in the same order.
        EXPECT_TRUE (xml->isEquivalentTo (expected.get(), false)) << name;
    }

    auto xml = parse (stateXmlOf (*p));
    // Compares the attribute with the name set above, checking that escapes and UTF-8 survive the
    // round trip.
    EXPECT_EQ (xml->getStringAttribute ("presetName"), p->presetName);

    // The text ends at the first zero byte, as a state block's does.
    EXPECT_NE (parse (std::string ("<A/>\0junk", 9)), nullptr);
    // A zero first byte leaves no text at all, so nothing is parsed.
    EXPECT_EQ (parse (std::string ("\0<A/>", 5)), nullptr);
}

TEST_F (XmlReading, RefusesBeforeTheParserSeesIt)
{
    for (const auto& [name, text] : hostileDocuments())
    {
        EXPECT_TRUE (holdsInChild ([text = text]
        {
            // An empty string means the document was refused. The text is captured by copy, so the
            // lambda owns its own document.
            return parse (text) == nullptr ? std::string() : std::string ("accepted");
        })) << name;
    }
}

// The state block, the user preset file and "MIDI Map.xml" all go through the
// one reader: none of these documents changes anything.
TEST_F (XmlReading, EveryReaderRefusesThem)
{
    auto p = makeProcessor();
    setPlain (*p, ParamIndex::filterCutoff, 3500.0f);
    p->presetName = "Kept";
    p->midiMap->links[130].store (ParamIndex::filterCutoff + 1);
    // The snapshot taken after setting a cutoff, a name and a MIDI link. Every reader below is
    // compared against it.
    const auto before = stateXmlOf (*p);

    // A file in the real presets folder that is overwritten on each round, as is the map file.
    const auto presetFile = VeyraKestaProcessor::presetsFolder().getChildFile ("Hostile.veyrakesta");
    const auto mapFile = p->midiMap->mapFile();
    ASSERT_TRUE (presetFile.getParentDirectory().createDirectory());

    for (const auto& [name, text] : hostileDocuments())
    {
        // For the empty document, a false result from writing zero bytes is allowed.
        ASSERT_TRUE (presetFile.replaceWithData (text.data(), text.size()) || text.empty());
        ASSERT_TRUE (mapFile.replaceWithData (text.data(), text.size()) || text.empty());

        EXPECT_TRUE (holdsInChild ([&, data = stateBlockOf (text)]
        {
            p->setStateInformation (data.getData(), (int) data.getSize());
            // The readers run in a fixed order against one snapshot. The message names the first
            // reader that changed the state.
            if (stateXmlOf (*p) != before)
                return std::string ("the state block changed the state");

            // The preset reader must both report failure and leave the state as it was.
            if (p->readUserPreset (presetFile) || stateXmlOf (*p) != before)
                return std::string ("the preset file was read");

            // The map reader's result is not checked. Only the state that follows it counts.
            p->midiMap->readFile();
            if (stateXmlOf (*p) != before)
                return std::string ("the map file was read");
            return std::string();
        })) << name;
    }
}
