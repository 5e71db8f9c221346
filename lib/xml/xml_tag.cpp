/*
 * Reads one piece of markup at a time from a BufferReader into a tag, and writes a tag back as
 * text. parse() resets the tag, then chooses by the next bytes between text, comment, "<?", "<!"
 * and element. Attributes gather in the reader's pending list and move into arguments only at the
 * closing ">", so a tag that fails midway has none; comments and text keep their body as one
 * argument named "content". Nesting is left to the parser: here "</a>" and "<a/>" both just set
 * closed. write() chooses the form by type and ends each tag with a line feed.
 */
#include "xml_tag.h"
#include "xml_bufferreader.h"
#include "xml_exception.h"

#include <cstdio>
#include <ostream>
#include <utility>

namespace Xml {

// getValue() returns a reference to this when the attribute is absent, so it must outlive the
// call. A caller cannot tell an absent attribute from an empty one by the text alone.
const std::string emptyString;

namespace {

const std::string kNoExtra;
// Lets a prefixed name such as "a:b" be read as one word.
const std::string kElementNameExtra = ":";
const std::string kQuestionNameExtra = ">";
const std::string kTextStops = "<";
const std::string kDoubleQuote = "\"";
const std::string kSingleQuote = "'";

void throwEof() {
    throw XmlException("EOF");
}

// Tells whether readWord() would take the whole text as one word. "html" passes; "4.5" fails at
// the point, and an empty text fails because unquoted it would vanish.
bool isPlainWord(const std::string& text) {
    if (text.empty())
        return false;
    for (char c : text)
        if (!isWordByte(c))
            return false;
    return true;
}

// The reader takes a quoted value up to the same quote on the same line, so a value
// is written in double quotes, in single quotes when it holds a double one, and
// refused when no quoting would read back as the same value.
char quoteFor(const std::string& name, const std::string& value) {
    // readLine() stops at a line feed, so such a value could never reach its closing quote.
    if (value.find('\n') != std::string::npos)
        throw XmlException("XmlTag::write; The value of '%s' holds a line feed!", name.c_str());
    if (value.find('"') == std::string::npos)
        return '"';
    if (value.find('\'') != std::string::npos)
        throw XmlException("XmlTag::write; The value of '%s' holds both quote kinds!", name.c_str());
    return '\'';
}

} // namespace

const std::string& XmlTag::getValue(const std::string& argumentName) const {
    for (const Argument& argument : arguments)
        if (argument.name == argumentName)
            return argument.value;
    return emptyString;
}

void XmlTag::setValue(const std::string& argumentName, const std::string& value) {
    for (Argument& argument : arguments) {
        // Replaced in place, so the attribute keeps its position in the written tag; a new name
        // goes last.
        if (argument.name == argumentName) {
            argument.value = value;
            return;
        }
    }
    arguments.push_back(Argument{argumentName, value});
}

void XmlTag::setValue(const std::string& argumentName, int value) {
    char text[32];
    snprintf(text, sizeof(text), "%0d", value);
    setValue(argumentName, std::string(text));
}

void XmlTag::setValue(const std::string& argumentName, double value) {
    char text[64];
    // 17 significant digits already bring a double back exactly, so 25 lose nothing. The price is
    // longer text: 0.1 becomes 0.1000000000000000055511151.
    snprintf(text, sizeof(text), "%.25g", value);
    setValue(argumentName, std::string(text));
}

void XmlTag::parse(BufferReader& reader) {
    // parseDocument() reuses one tag for several calls, so nothing of the previous one may remain.
    type = ELEMENT;
    closed = true;
    name.clear();
    arguments.clear();
    // Taken before the whitespace is skipped, so error messages give the place where the previous
    // tag ended.
    reader.tagLine = reader.line;
    reader.tagCol = reader.col;
    // A tag that threw halfway may have left attributes in the reader.
    reader.dropPendingArguments();

    // Whitespace between tags therefore makes no text tag, and text loses its leading whitespace.
    reader.skipWhitespace();
    if (reader.atEnd())
        throwEof();
    if (reader.peek() != '<') {
        parseText(reader);
        return;
    }
    reader.skipChar(1);
    if (reader.atEnd())
        throwEof();
    char kind = reader.peek();
    if (kind == '!') {
        // The reader stands on "!", and telling "!--" from other forms looks two bytes further.
        if (reader.remaining() < 3)
            throwEof();
        if (reader.peek(1) == '-' && reader.peek(2) == '-')
            parseComment(reader);
        else
            parseSpecialExclaim(reader);
    } else if (kind == '?') {
        parseSpecialQuestion(reader);
    } else {
        parseNormal(reader);
    }
}

void XmlTag::parseNormal(BufferReader& reader) {
    type = ELEMENT;
    closed = false;
    reader.skipWhitespace();
    if (reader.atEnd())
        throwEof();
    // A slash before the name marks an end tag; one after the name is handled in the loop below.
    // Both set closed.
    if (reader.peek() == '/') {
        closed = true;
        reader.skipChar(1);
        reader.skipWhitespace();
    }
    reader.readWord(kElementNameExtra, name);
    for (;;) {
        reader.skipWhitespace();
        if (reader.atEnd())
            throwEof();
        char c = reader.peek();
        if (c == '/') {
            closed = true;
            reader.skipChar(1);
        } else if (c == '>') {
            reader.skipChar(1);
            reader.takePendingArguments(arguments);
            return;
        } else {
            // A stray byte cannot make this loop spin: the name comes back empty, and readChar()
            // then either consumes "=" or the tag is refused.
            readPendingAttribute(reader, true);
        }
    }
}

void XmlTag::parseComment(BufferReader& reader) {
    type = COMMENT;
    closed = true;
    name = "COMMENT";
    reader.skipChar(3);
    std::string body;
    for (;;) {
        char c = reader.readChar();
        if (c == '-') {
            // The first dash of "-->" is already consumed, so the two bytes after it decide. A
            // dash with fewer than two bytes behind it cannot belong to a finished comment.
            if (reader.remaining() < 2)
                throwEof();
            if (reader.peek(0) == '-' && reader.peek(1) == '>')
                break;
        }
        body.push_back(c);
    }
    // In "<!--a--->" the first closing dash is followed by "--" and joins the body, giving "a-",
    // which is refused here. "<!---->" is refused for its empty body.
    if (body.empty() || body.back() == '-')
        throw XmlException("Xml: Ill formatted comment!");
    reader.skipChar(2);
    arguments.push_back(Argument{"content", std::move(body)});
}

void XmlTag::parseSpecialQuestion(BufferReader& reader) {
    type = SPECIAL_QUESTION;
    closed = true;
    reader.skipChar(1);
    reader.readWord(kQuestionNameExtra, name);
    for (;;) {
        reader.skipWhitespace();
        if (reader.atEnd())
            throwEof();
        char c = reader.peek();
        if (c == '?') {
            if (reader.remaining() < 2)
                throwEof();
            // A question mark ends the tag only together with ">"; outside a quoted value it has
            // no other use.
            if (reader.peek(1) != '>')
                throw XmlException("Xml: Ill formed <?xml?> tag");
            reader.skipChar(2);
            reader.takePendingArguments(arguments);
            return;
        }
        if (c == '>')
            throw XmlException("Xml: Ill formed <?xml?> tag, forgot to close it using '?>'?");
        readPendingAttribute(reader, true);
    }
}

void XmlTag::parseSpecialExclaim(BufferReader& reader) {
    type = SPECIAL_EXCLAIM;
    closed = true;
    name = "SPECIAL_EXCLAIM";
    reader.skipChar(1);
    for (;;) {
        reader.skipWhitespace();
        if (reader.atEnd())
            throwEof();
        char c = reader.peek();
        if (c == '>') {
            reader.skipChar(1);
            reader.takePendingArguments(arguments);
            return;
        }
        if (isWordByte(c) || c == '"' || c == '\'') {
            // No "=" is needed, so words pair up: "<!DOCTYPE html>" gives the name DOCTYPE with
            // the value html. A quoted value with no word before it gets an empty name.
            readPendingAttribute(reader, false);
        } else {
            // A byte that begins neither a word nor a value (a "[" of an internal
            // subset, a "-") would be read as an empty attribute over and over.
            reader.skipChar(1);
        }
    }
}

void XmlTag::parseText(BufferReader& reader) {
    type = TEXT;
    closed = true;
    name = "!!!text";
    std::string body;
    // Stops at "<" or at the end of the input. Ending there is no error yet; the next parse() call
    // reports "EOF".
    reader.readText(kTextStops, body);
    arguments.push_back(Argument{"content", std::move(body)});
}

void XmlTag::parseAttribute(BufferReader& reader, bool requireEquals) {
    Argument argument;
    readAttribute(reader, requireEquals, argument.name, argument.value);
    for (Argument& existing : arguments) {
        if (existing.name == argument.name) {
            existing.value = std::move(argument.value);
            return;
        }
    }
    arguments.push_back(std::move(argument));
}

void XmlTag::readPendingAttribute(BufferReader& reader, bool requireEquals) {
    Argument& argument = reader.pendingArgument();
    readAttribute(reader, requireEquals, argument.name, argument.value);
    // Committed only after the whole attribute was read. If readAttribute() throws, the slot stays
    // uncounted and its strings are reused.
    reader.commitPendingArgument();
}

void XmlTag::readAttribute(BufferReader& reader, bool requireEquals, std::string& argumentName,
                           std::string& value) {
    reader.readWord(kNoExtra, argumentName);
    reader.skipWhitespace();
    // readChar() runs only when an equals sign is required, so without that requirement no byte is
    // consumed here.
    if (requireEquals && reader.readChar() != '=')
        throw XmlException("'=' expected!");
    reader.skipWhitespace();
    if (reader.atEnd())
        throwEof();
    char quote = reader.peek();
    if (quote == '"' || quote == '\'') {
        reader.skipChar(1);
        // Only the opening kind of quote ends the value, so a value in double quotes may hold
        // single ones, and the reverse.
        reader.readLine(quote == '"' ? kDoubleQuote : kSingleQuote, value);
        if (reader.atEnd())
            throwEof();
        // readLine() also stops at a line feed, which means the quote was not closed on its own
        // line.
        if (reader.peek() != quote)
            throw XmlException("You must close the value using %c", quote);
        reader.skipChar(1);
    } else {
        // An unquoted value ends at the first byte that is no letter or digit. In an element,
        // a=4.5 yields "4", and the point left over then fails the check for "=".
        reader.readWord(kNoExtra, value);
    }
}

void XmlTag::writeAttributes(std::ostream& out) const {
    for (const Argument& argument : arguments) {
        // quoteFor() can throw, and by then the start of the tag is already in the stream.
        char quote = quoteFor(argument.name, argument.value);
        out << ' ' << argument.name << '=' << quote << argument.value << quote;
    }
}

// "<!DOCTYPE html>" holds name and value pairs written as words; a value that is
// not one word, and any value of a nameless pair, goes in quotes so that it reads
// back as the same pair.
void XmlTag::writeExclaimArguments(std::ostream& out) const {
    bool first = true;
    for (const Argument& argument : arguments) {
        if (!first)
            out << ' ';
        first = false;
        out << argument.name << ' ';
        if (!argument.name.empty() && isPlainWord(argument.value)) {
            out << argument.value;
        } else {
            char quote = quoteFor(argument.name, argument.value);
            out << quote << argument.value << quote;
        }
    }
}

// A nameless element is written so that it reads back nameless: "</>" alone would
// be an end tag, and after "< " the reader takes the first attribute's name as the
// element's. Only the empty form can start with "<//", which reads as closed.
void XmlTag::writeElement(std::ostream& out, bool empty) const {
    const bool firstNamed = !arguments.empty() && !arguments[0].name.empty();
    if (!name.empty()) {
        out << '<' << name;
        writeAttributes(out);
        out << (empty ? "/>" : ">");
    } else if (!firstNamed) {
        out << '<';
        writeAttributes(out);
        // With no attributes this gives "<></>": a nameless open tag, then an end tag whose empty
        // name matches it, so parseContent() marks the element closed again.
        out << (empty ? "></>" : ">");
    } else if (empty) {
        // The second slash ends the name at once, so in <// a="1"> the word a is read as an
        // attribute.
        out << "<//";
        writeAttributes(out);
        out << '>';
    } else {
        throw XmlException("XmlTag::write; A nameless element cannot start with the attribute '%s'!",
                           arguments[0].name.c_str());
    }
}

void XmlTag::write(std::ostream& out, bool selfClose) const {
    switch (type) {
    case ELEMENT:
        // Both are needed: a closed root is passed selfClose false, because its end tag is written
        // separately.
        writeElement(out, closed && selfClose);
        break;
    case COMMENT:
        out << "<!--" << getValue("content") << "-->";
        break;
    case SPECIAL_QUESTION:
        out << "<?" << name;
        writeAttributes(out);
        out << "?>";
        break;
    case SPECIAL_EXCLAIM:
        out << "<!";
        writeExclaimArguments(out);
        out << '>';
        break;
    case TEXT:
        out << getValue("content");
        break;
    default:
        throw XmlException("XmlTag::write; Unknown tagtype!");
    }
    out << '\n';
}

// Gives an element that write() may put out as "<name/>". Adding a child to its node later clears
// closed.
XmlTag XmlTag::closedElement(const std::string& name) {
    XmlTag tag;
    tag.type = ELEMENT;
    tag.closed = true;
    tag.name = name;
    return tag;
}

} // namespace Xml
