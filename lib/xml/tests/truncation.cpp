// Every cut of a valid document fails cleanly: the text lies in a heap buffer of
// exactly its length, so a read past the end shows under AddressSanitizer.
#include "xml.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

namespace {

const char* const kDocuments[] = {
    // a timeline script
    "<script>\n"
    "\t<effect name=\"intro\" start=\"0\" end=\"12.5\">\n"
    "\t\t<trigger start=\"1.5\" name=\"flash\" value=\"\" repeat=\"3\" delay=\"0.5\"/>\n"
    "\t\t<spline name=\"fade\" type=\"smooth\" timescale=\"1\" timeoffset=\"0\" valuescale=\"100\">\n"
    "\t\t\t<key time=\"0\" value=\"0\"/>\n"
    "\t\t\t<key time='2' value='1'/>\n"
    "\t\t</spline>\n"
    "\t\t<effect name=\"stars\" state=\"off\" start=\"2\" end=\"4\"/>\n"
    "\t</effect>\n"
    "</script>",
    // a configuration, with a declaration, comments and text
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n"
    "<!-- written by hand -->\r\n"
    "<demo>\r\n"
    "  <time start=\"12.50\"/>\r\n"
    "  <hud mini=\"on\"/>\r\n"
    "  <window caption=\"Demo\" width=640 height=480 mode=\"windowed\" type=\"opengl\"/>\r\n"
    "  <archive file=\"zip://extra.zip\"/>\r\n"
    "  <music file=\"song.ogg\" mute=\"off\"/>\r\n"
    "  <script file=\"script.xml\"/>\r\n"
    "  <videodump name=\"frame.png\" width=\"640\" height=\"480\" fps=\"30\" fpsbase=\"1\" "
    "frameskip=\"1\"/>\r\n"
    "  note: &amp; stays\r\n"
    "</demo>",
    // a scene description and the other tag kinds
    "<!DOCTYPE scenes [ x ]><?pi a='b'?>"
    "<scenes><!-- a - b --><?pi c=\"d\"?><!DOCTYPE x \"y z\">"
    "<scene filename=\"hall.y3d\" texturepath=\"textures\" name=\"Hall\"></scene></scenes>",
};

} // namespace

TEST(XmlTruncation, EveryCutFailsWithAnXmlError) {
    for (const char* document : kDocuments) {
        const size_t length = strlen(document);
        {
            Xml::XmlParser whole;
            std::unique_ptr<char[]> exact(new char[length]);
            memcpy(exact.get(), document, length);
            ASSERT_NO_THROW(whole.parse(exact.get(), static_cast<int>(length))) << document;
        }
        for (size_t cut = 0; cut < length; ++cut) {
            std::unique_ptr<char[]> exact(new char[cut]);
            memcpy(exact.get(), document, cut);
            Xml::XmlParser part;
            try {
                part.parse(exact.get(), static_cast<int>(cut));
                ADD_FAILURE() << "a cut at " << cut << " parsed: " << std::string(document, cut);
            } catch (const Xml::XmlException& e) {
                EXPECT_EQ(strncmp(e.what(), "(error at line ", 15), 0) << e.what();
            }
        }
    }
}
