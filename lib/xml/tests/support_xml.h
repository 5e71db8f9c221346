#ifndef SUPPORT_XML_H
#define SUPPORT_XML_H

#include "xml.h"

#include <string>

namespace XmlTest {

// The message of the XmlException that parsing text throws, or "(parsed)".
std::string parseError(const std::string& text);
// The document written with a tab as indentation.
std::string written(const Xml::XmlParser& document);
// A tree as one line per node, "  " per depth: kind, name, closed flag, arguments.
std::string dump(const Xml::XmlParser& document);

} // namespace XmlTest

#endif
