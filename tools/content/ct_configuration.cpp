/*
 * Builds the configuration as an XML tree in memory and returns its text, leaving the storing to
 * the caller. The music file, the script file and the dump rate come from the options; all other
 * values are fixed here. Each element is given its attributes first and then added under the root.
 */
#include "ct_configuration.h"

#include "xml.h"

namespace Content {
std::string configurationText(const ConfigurationOptions& options) {
    Xml::XmlParser document;
    Xml::Iterator root = document.createIterator("");
    root.getRoot().setName("demo");

    Xml::XmlTag time = Xml::XmlTag::closedElement("time");
    time.setValue("start", std::string("0.00"));
    root.addChild(time);
    Xml::XmlTag hud = Xml::XmlTag::closedElement("hud");
    hud.setValue("mini", std::string("off"));
    root.addChild(hud);
    Xml::XmlTag window = Xml::XmlTag::closedElement("window");
    window.setValue("caption", std::string("Quenmaravostil"));
    window.setValue("width", 800);
    window.setValue("height", 600);
    window.setValue("mode", std::string("windowed"));
    window.setValue("type", std::string("opengl"));
    root.addChild(window);
    Xml::XmlTag music = Xml::XmlTag::closedElement("music");
    music.setValue("file", options.music);
    music.setValue("mute", std::string("off"));
    root.addChild(music);
    Xml::XmlTag script = Xml::XmlTag::closedElement("script");
    script.setValue("file", options.script);
    root.addChild(script);
    // With a rate of zero or less the element is left out altogether, not written with a zero.
    if (options.videoDumpFps > 0) {
        Xml::XmlTag dump = Xml::XmlTag::closedElement("videodump");
        dump.setValue("name", std::string("quenmaravostil.png"));
        // The same 800 by 600 as the window above, but written separately: changing one does not
        // change the other.
        dump.setValue("width", 800);
        dump.setValue("height", 600);
        dump.setValue("fps", options.videoDumpFps);
        dump.setValue("fpsbase", 1);
        dump.setValue("frameskip", 1);
        root.addChild(dump);
    }
    std::string text;
    document.write(text, "\t");
    return text;
}

} // namespace Content
