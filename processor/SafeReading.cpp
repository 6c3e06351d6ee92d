/*
 * Guards every byte that becomes XML. Files are read only when they are regular and no larger than
 * a cap, and their bytes are cut at the first NUL, then checked for well-formed UTF-8 and for the
 * outline of one complete XML document before juce::parseXML sees them. parseStateBlock strips an
 * 8-byte header of tag and length before taking that same path. The integer helpers read a leading
 * decimal number and saturate instead of overflowing.
 */
#include "processor/SafeReading.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <limits>
#include <sys/stat.h>

// stat follows symbolic links, so a link to a regular file passes while directories, devices,
// pipes and an empty path are refused.
bool isRegularFile (const juce::File& file)
{
    struct stat info {};
    const auto path = file.getFullPathName();
    return path.isNotEmpty() && ::stat (path.toRawUTF8(), &info) == 0 && S_ISREG (info.st_mode);
}

bool readSmallFile (const juce::File& file, juce::int64 maxBytes, juce::MemoryBlock& data)
{
    // Cleared first so that every false return leaves data empty.
    data.reset();

    if (! isRegularFile (file))
        return false;

    const auto size = file.getSize();
    if (size <= 0 || size > maxBytes)
        return false;

    juce::FileInputStream in (file);
    // The size taken above is the exact amount demanded: a file that shrank since getSize yields
    // fewer bytes and fails.
    if (! in.openedOk() || in.readIntoMemoryBlock (data, (ssize_t) size) != (size_t) size)
    {
        data.reset();
        return false;
    }

    return true;
}

// Accepts only shortest-form UTF-8 encodings of scalar values. Lead bytes 0x80..0xc1 and
// 0xf5..0xff are refused, and the narrowed range for the first continuation byte rejects overlong
// forms and surrogates: for E0 80 80 that byte must lie in A0..BF, so it returns false. An empty
// range returns true.
bool isValidUtf8 (const char* text, size_t size) noexcept
{
    const auto* p = reinterpret_cast<const unsigned char*> (text);
    const auto* const end = p + size;

    while (p < end)
    {
        const unsigned c = *p++;
        if (c < 0x80)
            continue;

        int continuation = 0;
        unsigned lo = 0x80, hi = 0xbf; // allowed range of the first continuation byte

        if (c >= 0xc2 && c <= 0xdf)      continuation = 1;
        else if (c == 0xe0)              { continuation = 2; lo = 0xa0; }
        else if (c == 0xed)              { continuation = 2; hi = 0x9f; } // no surrogates
        else if (c >= 0xe1 && c <= 0xef) continuation = 2;
        else if (c == 0xf0)              { continuation = 3; lo = 0x90; }
        else if (c == 0xf4)              { continuation = 3; hi = 0x8f; } // nothing past U+10FFFF
        else if (c >= 0xf1 && c <= 0xf3) continuation = 3;
        else                             return false;

        // The length check comes before *p is read, so a lead byte at the very end never reads
        // past end.
        if (end - p < continuation || *p < lo || *p > hi)
            return false;

        for (int i = 0; i < continuation; ++i)
            if ((p[i] & 0xc0) != 0x80)
                return false;

        p += continuation;
    }

    return true;
}

namespace
{
    // Walks a document once, front to back, without recursion.
    class XmlShapeCheck
    {
    public:
        // Checks only the outline of a document, with p as a cursor that only moves forward. Names
        // recorded for open tags point into the text, so the text must outlive the check.
        XmlShapeCheck (const char* text, size_t size) noexcept : p (text), end (text + size) {}

        bool isWholeDocument() noexcept
        {
            skipSpace();

            // The declaration is recognised only when "<?xml" is followed by a space or '?';
            // "<?xml-stylesheet" at the front falls through to readElement and fails on the name
            // after '<'.
            if (startsWith ("<?xml") && end - p > 5 && (isSpace (p[5]) || p[5] == '?'))
                if (! skipPast ("?>"))
                    return false;

            if (! skipMisc() || ! startsWith ("<") || ! readElement())
                return false;

            // Only whitespace and comments may follow the root; a second root or stray text leaves
            // p short of end.
            return skipMisc() && p == end;
        }

    private:
        const char* p;
        const char* const end;

        static bool isSpace (char c) noexcept { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

        static bool isNameChar (char c) noexcept
        {
            const auto u = (unsigned char) c;
            return (u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z') || (u >= '0' && u <= '9')
                   || u == '_' || u == '-' || u == ':' || u == '.' || u >= 0x80;
        }

        bool startsWith (const char* s) const noexcept
        {
            const auto length = std::strlen (s);
            return (size_t) (end - p) >= length && std::memcmp (p, s, length) == 0;
        }

        void skipSpace() noexcept
        {
            while (p < end && isSpace (*p))
                ++p;
        }

        bool skipPast (const char* terminator) noexcept
        {
            const auto length = std::strlen (terminator);
            for (; (size_t) (end - p) >= length; ++p)
            {
                if (std::memcmp (p, terminator, length) == 0)
                {
                    p += length;
                    return true;
                }
            }
            return false;
        }

        // Whitespace and comments between the declaration, the root and the end.
        bool skipMisc() noexcept
        {
            for (;;)
            {
                skipSpace();
                if (! startsWith ("<!--"))
                    return true;
                p += 4;
                if (! skipPast ("-->"))
                    return false;
            }
        }

        bool readName (const char*& start, size_t& length) noexcept
        {
            start = p;
            // The first character must be a letter, '_', ':' or a byte from 0x80 up; digits, '-'
            // and '.' are allowed only after it.
            if (p == end || ! isNameChar (*p) || (*p >= '0' && *p <= '9') || *p == '-' || *p == '.')
                return false;
            while (p < end && isNameChar (*p))
                ++p;
            length = (size_t) (p - start);
            return true;
        }

        // At '&': a character reference to a character, or one of the five
        // predefined entities.
        bool readReference() noexcept
        {
            ++p;
            if (p < end && *p == '#')
            {
                ++p;
                const bool hex = p < end && *p == 'x';
                if (hex)
                    ++p;

                juce::uint32 code = 0;
                int digits = 0;
                // code is refused once it exceeds 0x10ffff, before the next multiply, so it peaks
                // at 0x10ffff * 16 + 15 and never overflows 32 bits. "&#x41;" gives 65; "&#;"
                // fails on digits == 0; a decimal reference holding a hex letter fails on digit >
                // 9.
                for (; p < end && *p != ';'; ++p, ++digits)
                {
                    const int digit = juce::CharacterFunctions::getHexDigitValue ((juce::juce_wchar) (unsigned char) *p);
                    if (digit < 0 || (! hex && digit > 9) || code > 0x10ffff)
                        return false;
                    code = code * (hex ? 16u : 10u) + (juce::uint32) digit;
                }

                // Zero and the surrogate range are refused as characters.
                if (p == end || digits == 0 || code == 0 || code > 0x10ffff || (code >= 0xd800 && code <= 0xdfff))
                    return false;
                ++p;
                return true;
            }

            for (const char* entity : { "amp;", "lt;", "gt;", "quot;", "apos;" })
            {
                if (startsWith (entity))
                {
                    p += std::strlen (entity);
                    return true;
                }
            }
            return false;
        }

        // After an element's name: attributes, then "/>" (true in `empty`) or ">".
        bool readAttributes (bool& empty) noexcept
        {
            for (;;)
            {
                // The position before the whitespace is remembered so that an attribute glued to
                // the name or to the previous value, as in <a x="1"y="2">, fails.
                const auto* beforeSpace = p;
                skipSpace();

                if (startsWith ("/>") || startsWith (">"))
                {
                    empty = *p == '/';
                    p += empty ? 2 : 1;
                    return true;
                }

                const char* name;
                size_t length;
                if (p == beforeSpace || ! readName (name, length))
                    return false;

                skipSpace();
                if (p == end || *p != '=')
                    return false;
                ++p;
                skipSpace();
                if (p == end || (*p != '"' && *p != '\''))
                    return false;

                const char quote = *p++;
                // Values may not hold '<', and each '&' must start a valid reference; the matching
                // quote ends the value, and a missing one fails once p reaches end.
                while (p < end && *p != quote)
                {
                    if (*p == '<')
                        return false;
                    if (*p == '&')
                    {
                        if (! readReference())
                            return false;
                    }
                    else
                    {
                        ++p;
                    }
                }

                if (p == end)
                    return false;
                ++p;
            }
        }

        // At the root's '<': the root with everything inside it.
        bool readElement() noexcept
        {
            struct OpenTag { const char* name; size_t length; };
            // Nesting is bounded by maxXmlDepth through a fixed array and no recursion; a start
            // tag met at that depth fails.
            std::array<OpenTag, (size_t) maxXmlDepth> open {};
            int depth = 0;

            // The first token must be a start tag, so the closing-tag branch always has an open
            // tag to compare against.
            if (startsWith ("</") || startsWith ("<!"))
                return false;

            // Runs until the root closes: for an empty root such as "<a/>" depth stays zero and
            // the loop ends after one pass.
            do
            {
                if (p == end)
                    return false;

                if (*p != '<')
                {
                    // Character data.
                    if (*p == '&')
                    {
                        if (! readReference())
                            return false;
                    }
                    else
                    {
                        ++p;
                    }
                    continue;
                }

                if (startsWith ("<!--"))
                {
                    p += 4;
                    if (! skipPast ("-->"))
                        return false;
                }
                else if (startsWith ("<![CDATA["))
                {
                    p += 9;
                    if (! skipPast ("]]>"))
                        return false;
                }
                else if (startsWith ("</"))
                {
                    p += 2;
                    const char* name;
                    size_t length;
                    const auto& tag = open[(size_t) depth - 1];
                    // The name must match the innermost open tag byte for byte, so <a><b></a>
                    // fails.
                    if (! readName (name, length) || length != tag.length || std::memcmp (name, tag.name, length) != 0)
                        return false;
                    skipSpace();
                    if (p == end || *p != '>')
                        return false;
                    ++p;
                    --depth;
                }
                else
                {
                    // A start tag; "<?" and "<!" that are no comment or CDATA
                    // (processing instructions, DOCTYPE) fail on the name.
                    ++p;
                    const char* name;
                    size_t length;
                    bool empty = false;
                    if (depth == maxXmlDepth || ! readName (name, length) || ! readAttributes (empty))
                        return false;

                    // Empty elements are never pushed, so they need no closing tag.
                    if (! empty)
                        open[(size_t) depth++] = { name, length };
                }
            }
            while (depth > 0);

            return true;
        }
    };
}

bool isWholeXmlDocument (const char* text, size_t size) noexcept
{
    return XmlShapeCheck (text, size).isWholeDocument();
}

std::unique_ptr<juce::XmlElement> parseXmlBytes (const void* data, size_t size)
{
    if (data == nullptr)
        return nullptr;

    const auto* text = static_cast<const char*> (data);
    // Bytes from the first NUL on are dropped, so a zero-padded buffer is measured by its text
    // alone.
    size = (size_t) (std::find (text, text + size, '\0') - text);

    // A leading UTF-8 byte order mark is skipped before the checks.
    if (size >= 3 && std::memcmp (text, "\xef\xbb\xbf", 3) == 0)
    {
        text += 3;
        size -= 3;
    }

    // The int limit matches String::fromUTF8 below, which takes an int length.
    if (size == 0 || size > (size_t) std::numeric_limits<int>::max()
        || ! isValidUtf8 (text, size) || ! isWholeXmlDocument (text, size))
        return nullptr;

    return juce::parseXML (juce::String::fromUTF8 (text, (int) size));
}

std::unique_ptr<juce::XmlElement> parseStateBlock (const void* data, int sizeInBytes)
{
    constexpr juce::uint32 magic = 0x21324356; // "VC2!"

    // At least one byte must follow the 8-byte header of tag and length.
    if (data == nullptr || sizeInBytes <= 8 || juce::ByteOrder::littleEndianInt (data) != magic)
        return nullptr;

    // A length that reads as zero or negative once taken as an int is refused.
    const auto length = (int) juce::ByteOrder::littleEndianInt (juce::addBytesToPointer (data, 4));
    if (length <= 0)
        return nullptr;

    // The payload is the smaller of the bytes present and the stored length, so a stored length
    // beyond the buffer never reads past it, and bytes after the stored length are ignored.
    return parseXmlBytes (static_cast<const char*> (data) + 8, (size_t) juce::jmin (sizeInBytes - 8, length));
}

std::unique_ptr<juce::XmlElement> readXmlFile (const juce::File& file)
{
    juce::MemoryBlock data;
    if (! readSmallFile (file, maxXmlFileBytes, data))
        return nullptr;
    return parseXmlBytes (data.getData(), data.getSize());
}

// Skips leading whitespace, takes an optional sign, then as many decimal digits as follow; the
// rest of the string is ignored. "  -42px" gives -42, while "abc" and "" give 0.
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
        // Checked before the multiply, so value * 10 + digit never exceeds the int64 maximum; past
        // it the result saturates at the maximum, or at the minimum when negative.
        if (value > (limit - digit) / 10)
            return negative ? std::numeric_limits<int64_t>::min() : limit;
        value = value * 10 + digit;
    }

    return negative ? -value : value;
}

int parseLeadingIntegerClamped (const juce::String& text, int lo, int hi) noexcept
{
    // Clamped in 64 bits before narrowing, so "99999999999" with hi = 100 gives 100.
    return (int) juce::jlimit ((int64_t) lo, (int64_t) hi, parseLeadingInteger (text));
}
