#include "processor/SafeReading.h"

#include <limits>
#include <sys/stat.h>

bool isRegularFile (const juce::File& file)
{
    struct stat info {};
    const auto path = file.getFullPathName();
    return path.isNotEmpty() && ::stat (path.toRawUTF8(), &info) == 0 && S_ISREG (info.st_mode);
}

bool readSmallTextFile (const juce::File& file, juce::int64 maxBytes, juce::String& text)
{
    text = {};

    if (! isRegularFile (file))
        return false;

    const auto size = file.getSize();
    if (size <= 0 || size > maxBytes)
        return false;

    juce::FileInputStream in (file);
    if (! in.openedOk())
        return false;

    juce::MemoryBlock data;
    if (in.readIntoMemoryBlock (data, (ssize_t) size) != (size_t) size)
        return false;

    text = juce::String::createStringFromData (data.getData(), (int) data.getSize());
    return true;
}

std::unique_ptr<juce::XmlElement> parseXmlText (const juce::String& text)
{
    // A document parsed from text has no source to resolve external entities
    // against, so DOCTYPE references to other files read nothing.
    return juce::parseXML (text);
}

std::unique_ptr<juce::XmlElement> readXmlFile (const juce::File& file)
{
    juce::String text;
    if (! readSmallTextFile (file, maxXmlFileBytes, text))
        return nullptr;
    return parseXmlText (text);
}

int64_t parseLeadingInteger (const juce::String& text) noexcept
{
    auto p = text.getCharPointer();

    while (juce::CharacterFunctions::isWhitespace (*p))
        ++p;

    bool negative = false;
    if (*p == '-' || *p == '+')
    {
        negative = (*p == '-');
        ++p;
    }

    constexpr auto limit = std::numeric_limits<int64_t>::max();
    int64_t value = 0;

    for (; *p >= '0' && *p <= '9'; ++p)
    {
        const int digit = (int) (*p - '0');
        if (value > (limit - digit) / 10)
            return negative ? std::numeric_limits<int64_t>::min() : limit;
        value = value * 10 + digit;
    }

    return negative ? -value : value;
}

int parseLeadingIntegerClamped (const juce::String& text, int lo, int hi) noexcept
{
    return (int) juce::jlimit ((int64_t) lo, (int64_t) hi, parseLeadingInteger (text));
}
