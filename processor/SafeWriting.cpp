#include "processor/SafeWriting.h"

bool replaceFileContents (const juce::File& target, const void* data, size_t size)
{
    if (target == juce::File() || target.isDirectory())
        return false;

    // JUCE's own writers trust a short write; a file cut off by a full disk
    // would then replace the good one. Here nothing moves until every byte is
    // known to be there. The temporary name is hidden and has its own
    // extension, so no folder listing takes it for the real file.
    juce::TemporaryFile temporary (target, target.getSiblingFile ("." + target.getFileName() + "."
                                                                  + juce::String::toHexString (juce::Random::getSystemRandom().nextInt())
                                                                  + ".partial"));
    const auto& file = temporary.getFile();
    if (file.exists())
        return false;

    {
        juce::FileOutputStream out (file);
        if (! out.openedOk())
            return false;

        const bool written = size == 0 || out.write (data, size);
        out.flush();
        if (! written || out.getStatus().failed())
            return false;
    }

    if (file.getSize() != (juce::int64) size)
        return false;

    return temporary.overwriteTargetFileWithTemporary();
}

bool replaceFileWithXml (const juce::File& target, const juce::XmlElement& xml)
{
    const auto text = xml.toString();
    return replaceFileContents (target, text.toRawUTF8(), text.getNumBytesAsUTF8());
}
