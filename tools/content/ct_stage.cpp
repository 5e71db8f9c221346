/*
 * Fills a stage folder from the generated soundtrack, font, logo and scenes. The folders are made
 * first, then the three required inputs are read into memory, so a missing one stops the build
 * before any stage file is written. The font, logo and scenes go loose into data/, while the music
 * and script are packed into the archive. Each step returns false with its reason in error, and
 * the first failure ends the build, leaving the files already written in place.
 */
#include "ct_stage.h"

#include "ct_demoscript.h"
#include "ct_effectpictures.h"
#include "ct_zippacker.h"

#include "am.h"

#include <algorithm>
#include <filesystem>

namespace Content {
namespace {

Bytes toBytes(const std::string& text) { return Bytes(text.begin(), text.end()); }

// Replaces the whole of out, so one buffer can serve many files; on failure out keeps its old
// content.
bool readWhole(AM::ArchiveManager& archives, const std::string& name, Bytes& out, std::string& error) {
    AM::File file = archives.readFile(name);
    if (file.isNull()) {
        error = "cannot read '" + name + "'";
        return false;
    }
    out.assign(file->data, file->data + file->length);
    return true;
}

// Through the asset manager's folder archive: a temporary file, then a rename.
bool writeWhole(AM::ArchiveManager& archives, int archive, const std::string& name, const Bytes& bytes,
                std::string& error) {
    if (!archives.writeFile(AM::makeFile(name, bytes.data(), bytes.size()), archive)) {
        error = "cannot write '" + name + "'";
        return false;
    }
    return true;
}

// The scene player's files (descriptions, scene files, their pictures), made by the
// scene tool into generated/scenes/, go to data/ as they are.
bool copyScenes(AM::ArchiveManager& stage, int data, const std::string& scenesDir, std::string& error) {
    std::error_code ec;
    // Scenes are optional: without the folder this succeeds and copies nothing.
    if (!std::filesystem::is_directory(scenesDir, ec))
        return true;
    AM::ArchiveManager scenes;
    scenes.addArchive(scenesDir + "/");
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(scenesDir, ec))
        if (entry.is_regular_file())
            names.push_back(entry.path().filename().string());
    // When the folder cannot be opened, the iterator made with ec equals the end and the loop runs
    // zero times, so only this check tells that from an empty folder.
    if (ec) {
        error = "cannot list '" + scenesDir + "': " + ec.message();
        return false;
    }
    // Directory order is unspecified; sorting fixes the order of the writes, and so which file is
    // reported first on failure.
    std::sort(names.begin(), names.end());
    Bytes bytes;
    for (const std::string& name : names)
        if (!readWhole(scenes, name, bytes, error) || !writeWhole(stage, data, name, bytes, error))
            return false;
    return true;
}

bool makeFolders(const std::string& stageDir, std::string& error) {
    std::error_code ec;
    for (const char* sub : {"bin", "data", "screenshots"}) {
        // Also makes stageDir itself, and a folder that already exists is no error, so a stage can
        // be built again in place.
        std::filesystem::create_directories(std::filesystem::path(stageDir) / sub, ec);
        if (ec) {
            error = "cannot make '" + stageDir + "/" + sub + "': " + ec.message();
            return false;
        }
    }
    return true;
}

} // namespace

bool buildStage(const std::string& stageDir, const StageInputs& inputs, std::string& error) {
    if (!makeFolders(stageDir, error)) return false;

    AM::ArchiveManager generated;
    generated.addArchive(inputs.generatedDir + "/");
    Bytes music, font, logo;
    if (!readWhole(generated, "music.ogg", music, error) || !readWhole(generated, "tolvenhark.font", font, error) ||
        !readWhole(generated, "tolvenhark_logo.png", logo, error))
        return false;

    AM::ArchiveManager stage;
    // Two archives of one manager; the returned numbers tell writeWhole which folder a file lands
    // in.
    const int top = stage.addArchive(stageDir + "/");
    const int data = stage.addArchive(stageDir + "/data/");
    // The entry names come from the same options that configurationText receives below, so change
    // them there and not here.
    std::vector<ZipEntry> packed = {
        {inputs.configuration.music, music},
        {inputs.configuration.script, toBytes(demoScriptText())},
    };
    if (!makeEffectPictures(*stage.getImageManager(), packed, error))
        return false;
    return copyScenes(stage, data, inputs.generatedDir + "/scenes", error) &&
           writeWhole(stage, data, "tolvenhark.font", font, error) &&
           writeWhole(stage, data, "tolvenhark_logo.png", logo, error) &&
           packZip(stageDir + "/quenmaravostil.yqd", packed, error) &&
           writeWhole(stage, top, "tolvenhark.xml", toBytes(configurationText(inputs.configuration)), error);
}

} // namespace Content
