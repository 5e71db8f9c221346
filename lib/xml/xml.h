#ifndef XML_H
#define XML_H

// xml: the documents of the system (configuration, timeline script, scene
// descriptions). XmlParser reads a small subset of XML from memory into a tree of
// XmlNode, each holding one XmlTag (element, comment, "<?...?>", "<!...>" or text);
// Iterator and IteratorConst walk the children of a node by element name; the
// writer gives the tree back as indented text. No entity is decoded or encoded.
// Ownership: a document owns its root node, every node owns its children; tags are
// plain values; iterators point into a tree and must not outlive it.
// Failure: bad text, misuse of an iterator and a tree the writer cannot write back
// faithfully throw Xml::XmlException with a message (parse errors name line and
// column); programming errors (positions outside the children) are XML_ASSERT.
// Depends on: the C++ standard library only.

#include "xml_assert.h"
#include "xml_bufferreader.h"
#include "xml_exception.h"
#include "xml_iterator.h"
#include "xml_iteratorconst.h"
#include "xml_node.h"
#include "xml_parser.h"
#include "xml_tag.h"

#endif
