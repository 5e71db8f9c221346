#ifndef XML_TAG_H
#define XML_TAG_H

#include <iosfwd>
#include <string>
#include <vector>

namespace Xml {

class BufferReader;

// The one empty string that getValue hands out for a missing attribute.
extern const std::string emptyString;

// One tag of a document: an element, or one of the fixed-name kinds (comment,
// "<?...?>", "<!...>", text). A plain copyable value; its users read the fields.
class XmlTag {
public:
    enum Type { ELEMENT = 0, COMMENT = 1, SPECIAL_QUESTION = 2, SPECIAL_EXCLAIM = 3, TEXT = 4 };

    struct Argument {
        std::string name;
        std::string value;
    };

    int type = ELEMENT;
    // An element without children, written in the empty-element form. Comments,
    // "<?...?>", "<!...>" and text are always closed.
    bool closed = true;
    std::string name;
    std::vector<Argument> arguments; // in order of first insertion

    // The first argument called name, or emptyString: a missing attribute and an
    // empty one read alike.
    const std::string& getValue(const std::string& name) const;
    void setValue(const std::string& name, const std::string& value);
    void setValue(const std::string& name, int value);    // "%0d"
    void setValue(const std::string& name, double value); // "%.25g": a float survives a save and a load
    void setName(const std::string& newName) { name = newName; }
    void setClosed(bool isClosed) { closed = isClosed; }
    void setTag(const XmlTag& other) { *this = other; }

    // A new element without attributes, written in the empty-element form until
    // it gets children.
    static XmlTag closedElement(const std::string& name);

    // Reads the next tag of any kind; throws XmlException (unwrapped) on bad text.
    void parse(BufferReader& reader);
    void parseNormal(BufferReader& reader);
    void parseComment(BufferReader& reader);
    void parseSpecialQuestion(BufferReader& reader);
    void parseSpecialExclaim(BufferReader& reader);
    void parseText(BufferReader& reader);
    void parseAttribute(BufferReader& reader, bool requireEquals);

    // Writes the tag in its kind's form and a line end; selfClose permits "<a/>".
    // Refuses (XmlException) what the reader could not read back the same.
    void write(std::ostream& out, bool selfClose) const;

private:
    void readPendingAttribute(BufferReader& reader, bool requireEquals);
    static void readAttribute(BufferReader& reader, bool requireEquals, std::string& argumentName,
                              std::string& value);
    void writeElement(std::ostream& out, bool empty) const;
    void writeAttributes(std::ostream& out) const;
    void writeExclaimArguments(std::ostream& out) const;
};

} // namespace Xml

#endif
