// Archive manager, folder and zip archives, and the counted file handle.
#include "am.h"
#include "am_archivedirectory.h"
#include "am_archivezip.h"
#include "support_am.h"

#include "ts_childprocess.h"

#include <gtest/gtest.h>

#include <csignal>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <functional>

using amtest::Bytes;
using amtest::ScratchDir;

namespace {

// A null handle gives a marker text, so a comparison can tell a missing file from an empty one.
// The length is passed explicitly, which keeps zero bytes inside the content.
std::string text(const AM::File& file) {
    return file.isNull()
               ? std::string("<null>")
               : std::string(reinterpret_cast<const char*>(file->data), static_cast<size_t>(file->length));
}

AM::File makeFile(const std::string& name, const std::string& content) {
    return AM::makeFile(name, content.data(), content.size());
}

// Builds a zip with Info-ZIP `zip` from the given files of `dir`; options as for zip.
std::string zipUp(const ScratchDir& dir, const std::string& zipName, const std::string& options,
                  const std::string& members) {
    // Changing into the folder first makes the entry names relative to it. members goes in
    // unquoted so that it can list several files, while the folder and zip name are quoted.
    std::string command = "cd " + amtest::quote(dir.path()) + " && zip -q -X " + options + " " +
                          amtest::quote(zipName) + " " + members;
    EXPECT_EQ(amtest::run(command), 0) << command;
    return dir / zipName;
}

} // namespace

// expected is the index addArchive should return, or -1 when the name is refused.
struct ArchiveCase {
    const char* name;
    int expected;
};

TEST(ArchiveManager, AddArchiveNames) {
    const ArchiveCase kCases[] = {
        {"", -1},         {"ZIP://x.yqd", 0},  {"zip://../q.yqd", 0}, {"dir://x", -1},
        {"data.zip", 0},  {"DATA.Zip", 0},     {"../data", 0},        {"../data/", 0},
        {"../", 0},       {"../data.old", -1}, {"foo.", -1},          {"a", 0},
        {"ab", 0},        {"a:/", 0},          {"x/y.zip", 0},        {"x.d/y", 0},
        {"x\\y.txt", -1}, {"a/b://c.zip", 0},  {"ftp://host/", -1},
    };
    for (const ArchiveCase& c : kCases) {
        // A fresh manager for each name, so an accepted one gets index 0 and a count of 1, and a
        // refused one gives -1 and a count of 0. Both are expected + 1.
        AM::ArchiveManager am;
        EXPECT_EQ(am.addArchive(c.name), c.expected) << c.name;
        EXPECT_EQ(am.getArchiveCount(), c.expected + 1) << c.name;
    }
}

// Indices follow the order of adding, and the type behind each index shows how its name was
// understood. Adding succeeds for zips that do not exist, so a caller must not take a valid index
// as proof that the archive opened.
TEST(ArchiveManager, ArchiveKinds) {
    AM::ArchiveManager am;
    EXPECT_EQ(am.addArchive("../"), 0);
    EXPECT_EQ(am.addArchive("zip://does-not-exist.yqd"), 1);
    EXPECT_EQ(am.addArchive("missing.ZIP"), 2);
    EXPECT_NE(dynamic_cast<AM::ArchiveDirectory*>(am.getArchive(0)), nullptr);
    // A zip that failed to open still takes its index and answers every read with nothing.
    AM::ArchiveZIP* zip = dynamic_cast<AM::ArchiveZIP*>(am.getArchive(1));
    ASSERT_NE(zip, nullptr);
    EXPECT_FALSE(zip->isOpen());
    EXPECT_TRUE(am.readFile("a.png", 1).isNull());
    EXPECT_NE(dynamic_cast<AM::ArchiveZIP*>(am.getArchive(2)), nullptr);
}

// An archive id of -1 addresses the archives as a whole. With none added, reads give a null file,
// writes return false and flush has nothing to do.
TEST(ArchiveManager, NoArchives) {
    AM::ArchiveManager am;
    EXPECT_TRUE(am.readFile("anything", -1).isNull());
    EXPECT_FALSE(am.writeFile(makeFile("x", "y"), -1));
    AM::Image picture(new AM::ImageObject(1, 1));
    EXPECT_FALSE(am.writeImage("shot.png", picture));
    am.flush(-1);
}

// A refused name must not leave an entry behind, so the count stays at 1 after one success and two
// refusals.
TEST(ArchiveManager, WriteAllToArchiveReportsRefusal) {
    AM::ArchiveManager am;
    EXPECT_TRUE(am.writeAllToArchive("../"));
    EXPECT_FALSE(am.writeAllToArchive("out.old"));
    EXPECT_FALSE(am.writeAllToArchive(""));
    EXPECT_EQ(am.getArchiveCount(), 1);
}

// With id -1 the archives are asked in the order they were added and the first hit wins. With an
// explicit id only that archive is asked, even when another holds the name.
TEST(ArchiveManager, SearchOrderAndNameAsAsked) {
    ScratchDir dir;
    std::filesystem::create_directories(dir / "data");
    std::filesystem::create_directories(dir / "zipped");
    amtest::writeText(dir / "data/both.txt", "from folder");
    amtest::writeText(dir / "zipped/both.txt", "from zip");
    amtest::writeText(dir / "zipped/only.txt", "only in zip");
    // -j drops the folder part, so the entries are plain "both.txt" and "only.txt" and compete
    // with the names in the folders.
    zipUp(dir, "pack.yqd", "-j", "zipped/both.txt zipped/only.txt");

    AM::ArchiveManager am;
    ASSERT_EQ(am.addArchive(dir.path()), 0);
    ASSERT_EQ(am.addArchive(dir / "data/"), 1);
    ASSERT_EQ(am.addArchive("zip://" + (dir / "pack.yqd")), 2);

    // Index 0 is the scratch folder, which has no both.txt at its top level, so the search goes on
    // to data/ at index 1 and stops before the zip.
    EXPECT_EQ(text(am.readFile("both.txt", -1)), "from folder");
    AM::File only = am.readFile("./only.txt", -1);
    EXPECT_EQ(text(only), "only in zip");
    // The file keeps the name it was requested by, "./" included, not the name of the zip entry.
    EXPECT_EQ(only->filename, "./only.txt");
    EXPECT_EQ(text(am.readFile("both.txt", 2)), "from zip");
    EXPECT_TRUE(am.readFile("both.txt", 0).isNull());
    EXPECT_TRUE(am.readFile("none.txt", -1).isNull());
}

// The archive name is put in front of the file name with no separator added: "data" and "a.png"
// become "dataa.png". Whoever wants a folder has to end the name with a slash.
TEST(ArchiveDirectory, PrefixIsPlainConcatenation) {
    ScratchDir dir;
    amtest::writeText(dir / "dataa.png", "joined");
    AM::ArchiveManager am;
    ASSERT_EQ(am.addArchive(dir / "data"), 0);
    EXPECT_EQ(text(am.readFile("a.png", -1)), "joined");
}

// An empty file is a valid file of length 0, while folders, missing names and the empty name give
// null.
TEST(ArchiveDirectory, ReadsWholeFilesAndRefusesFolders) {
    ScratchDir dir;
    amtest::writeText(dir / "empty", "");
    Bytes binary(70000);
    // The factor 7 is odd, so each run of 256 bytes contains all byte values, zero included; a
    // read that stopped at a zero or changed line ends would show.
    for (size_t i = 0; i < binary.size(); ++i)
        binary[i] = static_cast<unsigned char>(i * 7);
    amtest::writeBytes(dir / "binary", binary);
    std::filesystem::create_directories(dir / "sub");

    AM::ArchiveDirectory archive(dir.path());
    AM::File empty = archive.read("empty");
    ASSERT_FALSE(empty.isNull());
    EXPECT_EQ(empty->length, 0);
    AM::File file = archive.read("binary");
    ASSERT_FALSE(file.isNull());
    ASSERT_EQ(file->length, 70000);
    EXPECT_EQ(Bytes(file->data, file->data + file->length), binary);
    EXPECT_TRUE(archive.read("sub").isNull());
    EXPECT_TRUE(archive.read("sub/").isNull());
    EXPECT_TRUE(archive.read("missing").isNull());
    EXPECT_TRUE(archive.read("").isNull());
    // Opening a pipe that has no writer would normally wait, so the archive has to recognise it
    // without a plain blocking open.
    ASSERT_EQ(mkfifo((dir / "pipe").c_str(), 0644), 0);
    EXPECT_TRUE(archive.read("pipe").isNull()) << "a pipe neither blocks nor reads as a file";
}

// The second text is shorter than the first, so a write that did not replace the whole file would
// leave the tail of the old one.
TEST(ArchiveDirectory, WriteReplacesWholeAndLeavesNoTemporary) {
    ScratchDir dir;
    AM::ArchiveManager am;
    am.addArchive(dir.path());
    EXPECT_TRUE(am.writeFile(makeFile("config.xml", "first version, rather long"), -1));
    EXPECT_TRUE(am.writeFile(makeFile("config.xml", "second"), -1));
    EXPECT_EQ(text(am.readFile("config.xml", -1)), "second");
    EXPECT_TRUE(am.writeFile(makeFile("zero", ""), -1));
    EXPECT_EQ(std::filesystem::file_size(dir / "zero"), 0u);
    size_t entries = 0;
    for (const auto& entry : std::filesystem::directory_iterator(dir.path())) {
        (void)entry;
        ++entries;
    }
    // config.xml and zero are all that may be there; a forgotten temporary file would make it
    // three.
    EXPECT_EQ(entries, 2u);
}

// Each refusal returns false and leaves the target as it was. The error texts are compared whole,
// so rewording them in the archive means changing them here.
TEST(ArchiveDirectory, FailedWriteKeepsPreviousFile) {
    ScratchDir dir;
    amtest::writeText(dir / "keep.txt", "previous");
    std::filesystem::create_directories(dir / "folder");
    AM::ArchiveDirectory archive(dir.path());

    // The target is a folder: rename fails, the folder stays.
    EXPECT_FALSE(archive.write(makeFile("folder", "text")));
    EXPECT_EQ(archive.getError(), "'" + (dir / "folder") + "' is not a plain file");
    EXPECT_TRUE(std::filesystem::is_directory(dir / "folder"));
    // No such subfolder: nothing is created.
    EXPECT_FALSE(archive.write(makeFile("nowhere/keep.txt", "text")));
    EXPECT_EQ(archive.getError(),
              "cannot make a file beside '" + (dir / "nowhere/keep.txt") + "': No such file or directory");
    EXPECT_FALSE(archive.write(AM::File()));

    // Devices are never replaced.
    AM::ArchiveDirectory devices("/dev/");
    EXPECT_FALSE(devices.write(makeFile("null", "text")));
    struct stat status;
    ASSERT_EQ(stat("/dev/null", &status), 0);
    EXPECT_TRUE(S_ISCHR(status.st_mode));
}

// Writes 100000 bytes under a limit of 4096, so the failure comes after part of the text may have
// reached the disk. The old content has to survive that.
TEST(ArchiveDirectory, ShortWriteKeepsPreviousFile) {
    ScratchDir dir;
    amtest::writeText(dir / "keep.txt", "previous");
    AM::ArchiveDirectory archive(dir.path());
    // A file size limit makes fwrite or fclose fail part way, as a full disk would.
    struct rlimit saved;
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
    struct rlimit tight = saved;
    // Only the soft limit is lowered, because a process without privileges could not raise the
    // hard one again.
    tight.rlim_cur = 4096;
    // By default SIGXFSZ ends the process. Ignored, it lets the write fail with "File too large"
    // instead.
    void (*previous)(int) = signal(SIGXFSZ, SIG_IGN);
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &tight), 0);
    bool written = archive.write(makeFile("keep.txt", std::string(100000, 'n')));
    // Limit and signal are restored before the first check on the result, so they cannot disturb
    // the rest of the run.
    setrlimit(RLIMIT_FSIZE, &saved);
    signal(SIGXFSZ, previous);
    EXPECT_FALSE(written);
    EXPECT_NE(archive.getError().find("File too large"), std::string::npos) << archive.getError();
    EXPECT_EQ(text(archive.read("keep.txt")), "previous");
    size_t entries = 0;
    for (const auto& entry : std::filesystem::directory_iterator(dir.path())) {
        (void)entry;
        ++entries;
    }
    EXPECT_EQ(entries, 1u) << "the temporary file is removed";
}

// The link must stay a link and the new text must arrive in the file it points to. A plain rename
// onto the link's name would replace the link and leave the real file old.
TEST(ArchiveDirectory, WriteThroughSymbolicLink) {
    ScratchDir dir;
    std::filesystem::create_directories(dir / "real");
    amtest::writeText(dir / "real/config.xml", "old");
    std::filesystem::create_symlink(dir / "real/config.xml", dir / "config.xml");
    AM::ArchiveDirectory archive(dir.path());
    EXPECT_TRUE(archive.write(makeFile("config.xml", "new")));
    EXPECT_TRUE(std::filesystem::is_symlink(dir / "config.xml"));
    EXPECT_EQ(text(archive.read("real/config.xml")), "new");
}

// Here the path cannot simply be resolved to an existing file: one link points to nothing yet, and
// another leads to a second link.
TEST(ArchiveDirectory, WriteThroughLinksToFilesThatDoNotExistYet) {
    ScratchDir dir;
    std::filesystem::create_directories(dir / "real");
    // A relative link whose file is still to be made, and a chain of two links.
    std::filesystem::create_symlink("real/script.xml", dir / "script.xml");
    // A relative target counts from the folder of the link, so this one means real/config.xml. The
    // chain runs from config.xml over real/link.xml to real/config.xml.
    std::filesystem::create_symlink("config.xml", dir / "real/link.xml");
    std::filesystem::create_symlink(dir / "real/link.xml", dir / "config.xml");
    amtest::writeText(dir / "real/config.xml", "old");
    AM::ArchiveDirectory archive(dir.path());
    EXPECT_TRUE(archive.write(makeFile("script.xml", "first"))) << archive.getError();
    EXPECT_TRUE(archive.write(makeFile("config.xml", "new"))) << archive.getError();
    EXPECT_TRUE(std::filesystem::is_symlink(dir / "script.xml"));
    EXPECT_TRUE(std::filesystem::is_symlink(dir / "config.xml"));
    EXPECT_TRUE(std::filesystem::is_symlink(dir / "real/link.xml"));
    EXPECT_EQ(text(archive.read("real/script.xml")), "first");
    EXPECT_EQ(text(archive.read("real/config.xml")), "new");
    // A loop of links is refused, naming it.
    std::filesystem::create_symlink("loop.b", dir / "loop.a");
    std::filesystem::create_symlink("loop.a", dir / "loop.b");
    EXPECT_FALSE(archive.write(makeFile("loop.a", "x")));
    EXPECT_NE(archive.getError().find("loop.a"), std::string::npos) << archive.getError();
}

// A newly created file gets its mode from the umask, so the old mode has to be carried over. With
// a common umask of 022, 0664 would otherwise turn into 0644.
TEST(ArchiveDirectory, TheNewFileKeepsTheOldPermissions) {
    ScratchDir dir;
    AM::ArchiveDirectory archive(dir.path());
    // 0444 is the special case: the old file itself may not be opened for writing by an ordinary
    // user, yet replacing it through the folder works.
    for (mode_t mode : {0600, 0640, 0664, 0444}) {
        amtest::writeText(dir / "config.xml", "old");
        ASSERT_EQ(chmod((dir / "config.xml").c_str(), mode), 0);
        ASSERT_TRUE(archive.write(makeFile("config.xml", "new"))) << archive.getError();
        struct stat status;
        ASSERT_EQ(stat((dir / "config.xml").c_str(), &status), 0);
        EXPECT_EQ(status.st_mode & 0777, mode) << std::oct << mode;
        EXPECT_EQ(text(archive.read("config.xml")), "new");
        // Without this the next round would have to write over a file that may be read-only.
        std::filesystem::remove(dir / "config.xml");
    }
}

namespace {

// Runs action in a child that may not add files to `folder` but may write the files
// already in it: as root the child becomes nobody, which owns those files; anyone
// else takes the folder's write permission away. Returns what action returned.
std::string inFolderThatTakesNoNewFiles(const ScratchDir& folder,
                                        const std::function<std::string()>& action) {
    const bool root = geteuid() == 0;
    for (const auto& entry : std::filesystem::directory_iterator(folder.path()))
        if (root && chown(entry.path().c_str(), TestSupport::kNobody, TestSupport::kNobody) != 0)
            return "<chown failed>";
    if (chmod(folder.path().c_str(), root ? 0755 : 0555) != 0)
        return "<chmod failed>";
    const std::string said = TestSupport::runInChild(action, root);
    chmod(folder.path().c_str(), 0755);
    return said;
}

// Counts direct entries only and does not descend into subfolders.
size_t entriesIn(const ScratchDir& dir) {
    size_t entries = 0;
    for (const auto& entry : std::filesystem::directory_iterator(dir.path())) {
        (void)entry;
        ++entries;
    }
    return entries;
}

} // namespace

// When no temporary file can be made beside the target, an existing file is overwritten directly.
// As that cannot be undone, the room is checked first, and a target that does not exist is
// refused.
TEST(ArchiveDirectory, AFolderThatTakesNoNewFilesIsWrittenInPlace) {
    ScratchDir dir;
    amtest::writeText(dir / "config.xml", "the previous configuration");
    amtest::writeText(dir / "shot.png", "previous picture");
    ASSERT_EQ(chmod((dir / "config.xml").c_str(), 0600), 0);
    AM::ArchiveDirectory archive(dir.path());
    // The lambda runs in the child. Changes to archive are lost when it ends, so each error text
    // is collected in the result string.
    const std::string said = inFolderThatTakesNoNewFiles(dir, [&] {
        std::string result;
        result += archive.write(makeFile("config.xml", "new")) ? "written;"
                                                               : "refused: " + archive.getError() + ";";
        // A size limit the new text does not fit: refused before a byte changes.
        struct rlimit tight = {4096, 4096};
        signal(SIGXFSZ, SIG_IGN);
        setrlimit(RLIMIT_FSIZE, &tight);
        result += archive.write(makeFile("shot.png", std::string(100000, 'p')))
                      ? "written;"
                      : "refused: " + archive.getError() + ";";
        // A name that is not there yet has no file to write in place.
        result +=
            archive.write(makeFile("new.txt", "x")) ? "written;" : "refused: " + archive.getError() + ";";
        return result;
    });
    // One string covers all three outcomes in order, so a wrong verdict and a wrong message both
    // show.
    EXPECT_EQ(said, "written;"
                    "refused: no room to write '" +
                        (dir / "shot.png") +
                        "': File too large;"
                        "refused: cannot make a file beside '" +
                        (dir / "new.txt") + "': Permission denied;");
    EXPECT_EQ(text(archive.read("config.xml")), "new");
    EXPECT_EQ(text(archive.read("shot.png")), "previous picture");
    struct stat status;
    ASSERT_EQ(stat((dir / "config.xml").c_str(), &status), 0);
    // Writing in place keeps the mode 0600 set above, since the file is never replaced.
    EXPECT_EQ(status.st_mode & 0777, 0600u);
    EXPECT_EQ(entriesIn(dir), 2u) << "nothing else was made";
}

TEST(ArchiveDirectory, ARewriteInPlaceKeepsACopyInTheSpareFolderWhileItLasts) {
    ScratchDir dir;
    ScratchDir spare;
    amtest::writeText(dir / "config.xml", "the previous configuration");
    amtest::writeText(dir / "script.xml", "the previous script");
    ASSERT_EQ(chmod((dir / "config.xml").c_str(), 0600), 0);
    // What an earlier rewrite left there is not replaced by this one's copy.
    amtest::writeText(spare / "config.xml.old", "an earlier copy");
    if (geteuid() == 0) {
        ASSERT_EQ(chown(spare.path().c_str(), 65534, 65534), 0);
    }
    AM::ArchiveDirectory archive(dir.path());
    const std::string said = inFolderThatTakesNoNewFiles(dir, [&] {
        std::string result;
        archive.setSpareFolder(spare.path());
        result += archive.write(makeFile("config.xml", "new")) ? "written;"
                                                               : "refused: " + archive.getError() + ";";
        // Where no copy can be kept, the old file is not put at stake.
        archive.setSpareFolder(spare / "missing/");
        result += archive.write(makeFile("script.xml", "new script"))
                      ? "written;"
                      : "refused: " + archive.getError() + ";";
        return result;
    });
    EXPECT_EQ(said, "written;refused: cannot rewrite '" + (dir / "script.xml") +
                        "' in place: no copy of it can be kept meanwhile: cannot make a file beside '" +
                        (spare / "missing/script.xml.old") + "': No such file or directory;");
    EXPECT_EQ(text(archive.read("config.xml")), "new");
    EXPECT_EQ(text(archive.read("script.xml")), "the previous script");
    struct stat status;
    ASSERT_EQ(stat((dir / "config.xml").c_str(), &status), 0);
    EXPECT_EQ(status.st_mode & 0777, 0600u);
    EXPECT_EQ(entriesIn(spare), 1u) << "the copy goes once the rewrite is whole";
    EXPECT_EQ(text(AM::ArchiveDirectory(spare.path()).read("config.xml.old")), "an earlier copy");
}

TEST(ArchiveDirectory, CopiesTakeANameOfTheirOwnAndReplaceNothing) {
    ScratchDir dir;
    // The first names are held by an earlier run's copy, by a dangling link (whose
    // file must not be made) and by a folder.
    amtest::writeText(dir / "edit.xml.bak", "an earlier run's copy");
    std::filesystem::create_symlink(dir / "elsewhere", dir / "edit.xml.1.bak");
    std::filesystem::create_directories(dir / "edit.xml.2.bak");
    AM::ArchiveManager am;
    am.addArchive(dir.path());
    EXPECT_EQ(am.writeCopy(makeFile("edit.xml", "first"), ".bak", -1), "edit.xml.3.bak") << am.getError();
    EXPECT_EQ(am.writeCopy(makeFile("edit.xml", "second"), ".bak", -1), "edit.xml.4.bak") << am.getError();
    EXPECT_EQ(am.writeCopy(makeFile("edit.xml", "edits"), ".unsaved", -1), "edit.xml.unsaved");

    EXPECT_EQ(text(am.readFile("edit.xml.bak")), "an earlier run's copy");
    EXPECT_TRUE(std::filesystem::is_symlink(dir / "edit.xml.1.bak"));
    EXPECT_FALSE(std::filesystem::exists(dir / "elsewhere"));
    EXPECT_TRUE(std::filesystem::is_directory(dir / "edit.xml.2.bak"));
    EXPECT_EQ(text(am.readFile("edit.xml.3.bak")), "first");
    EXPECT_EQ(text(am.readFile("edit.xml.4.bak")), "second");
    EXPECT_EQ(text(am.readFile("edit.xml.unsaved")), "edits");
    EXPECT_EQ(entriesIn(dir), 6u) << "no temporary file is left";

    AM::ArchiveManager zip;
    zip.addArchive("zip://" + (dir / "none.zip"));
    EXPECT_EQ(zip.writeCopy(makeFile("edit.xml", "x"), ".bak", -1), "");
    EXPECT_EQ(zip.getError(), "the zip archive '" + (dir / "none.zip") + "' is read-only");
}

TEST(ArchiveDirectory, ACopyThatCannotBeWrittenLeavesNothingBehind) {
    ScratchDir dir;
    for (int number = 0; number < AM::kCopyNames; ++number)
        amtest::writeText(dir / AM::copyName("full.xml", ".bak", number), "");
    AM::ArchiveDirectory archive(dir.path());
    EXPECT_EQ(archive.writeCopy(makeFile("full.xml", "x"), ".bak", -1), "");
    EXPECT_EQ(archive.getError(), "no free name for a copy: '" + (dir / "full.xml.bak") + "' to '" +
                                      (dir / "full.xml.999.bak") + "' are all taken");

    struct rlimit saved;
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
    struct rlimit tight = saved;
    tight.rlim_cur = 4096;
    void (*previous)(int) = signal(SIGXFSZ, SIG_IGN);
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &tight), 0);
    const std::string written = archive.writeCopy(makeFile("big.xml", std::string(100000, 'b')), ".bak", -1);
    setrlimit(RLIMIT_FSIZE, &saved);
    signal(SIGXFSZ, previous);
    EXPECT_EQ(written, "");
    EXPECT_EQ(archive.getError(), "cannot write '" + (dir / "big.xml.bak") + "': File too large");
    EXPECT_EQ(entriesIn(dir), static_cast<size_t>(AM::kCopyNames)) << "no temporary file is left";
}

TEST(ArchiveDirectory, ACopyHasTheModeItIsGivenWhateverTheUmask) {
    struct Case {
        int mode;
        mode_t umask;
        unsigned expected;
    };
    // -1: a new file's usual mode, which the umask does cut.
    const Case kCases[] = {{0600, 022, 0600}, {0644, 077, 0644}, {0444, 022, 0444}, {-1, 027, 0640}};
    ScratchDir dir;
    AM::ArchiveDirectory archive(dir.path());
    for (const Case& c : kCases) {
        const mode_t previous = umask(c.umask);
        const std::string name = archive.writeCopy(makeFile("edit.xml", "copy"), ".bak", c.mode);
        umask(previous);
        ASSERT_FALSE(name.empty()) << archive.getError();
        struct stat status;
        ASSERT_EQ(stat((dir / name).c_str(), &status), 0);
        EXPECT_EQ(status.st_mode & 0777, c.expected) << std::oct << c.mode << " under " << c.umask;
    }
}

TEST(ArchiveManager, PermissionsOfTheFirstArchiveThatHasTheFile) {
    ScratchDir first;
    ScratchDir second;
    amtest::writeText(second / "script.xml", "x");
    ASSERT_EQ(chmod((second / "script.xml").c_str(), 0440), 0);
    std::filesystem::create_directories(first / "folder");
    AM::ArchiveManager am;
    am.addArchive(first.path());
    am.addArchive(second.path());
    const AM::Permissions found = am.permissions("script.xml", -1);
    EXPECT_TRUE(found.known);
    EXPECT_EQ(found.mode, 0440u);
    EXPECT_FALSE(found.writable) << "no write bit: read-only for its owner and for root alike";
    EXPECT_FALSE(am.permissions("script.xml", 0).known);
    EXPECT_FALSE(am.permissions("folder", -1).known) << "a folder is no plain file";
    EXPECT_TRUE(am.permissions("script.xml", 1).known);
}

TEST(Permissions, TheBitsOfTheClassTheProcessFallsIn) {
    // The file belongs to user 1000 and group 100.
    struct Case {
        const char* who;
        unsigned mode;
        unsigned uid;
        std::vector<unsigned> groups;
        bool writable;
    };
    const Case kCases[] = {
        {"root, no write bit", 0444, 0, {0}, false},
        {"root, a write bit for others only", 0442, 0, {0}, true},
        {"the owner", 0644, 1000, {1000}, true},
        {"the owner, read-only", 0444, 1000, {100}, false},
        {"the owner, where only the group may write", 0464, 1000, {100}, false},
        {"a member of the group, as a supplementary group", 0464, 2000, {2000, 100}, true},
        {"a member of the group, where only others may write", 0446, 2000, {100}, false},
        {"anyone else", 0446, 2000, {2000}, true},
        {"anyone else, where owner and group may write", 0664, 2000, {2000}, false},
    };
    for (const Case& c : kCases)
        EXPECT_EQ(AM::writableByBits(c.mode, 1000, 100, c.uid, c.groups), c.writable) << c.who;
}

// The same files are packed once stored (-0) and once at the highest compression (-9), so the
// plain and the inflating read path must give equal results. A leading "/" or "./" is ignored in
// lookups, case is not, and writing to a zip is refused.
TEST(ArchiveZIP, EntriesWrittenByInfoZip) {
    ScratchDir dir;
    std::filesystem::create_directories(dir / "folder/deeper");
    amtest::writeText(dir / "stored.txt", "stored bytes");
    std::string big;
    // Steps through the alphabet by 31 % 26 = 5 letters: a, f, k, p and so on. Misplaced blocks
    // would not compare equal as they might in a text of one repeated letter.
    for (int i = 0; i < 200000; ++i)
        big += static_cast<char>('a' + (i * 31) % 26);
    amtest::writeText(dir / "big.bin", big);
    amtest::writeText(dir / "empty.txt", "");
    amtest::writeText(dir / "folder/deeper/Name.txt", "nested");
    zipUp(dir, "stored.zip", "-0 -r", "stored.txt big.bin empty.txt folder");
    zipUp(dir, "deflated.zip", "-9 -r", "stored.txt big.bin empty.txt folder");

    for (const char* name : {"stored.zip", "deflated.zip"}) {
        AM::ArchiveZIP zip(dir / name);
        ASSERT_TRUE(zip.isOpen()) << name;
        EXPECT_EQ(text(zip.read("stored.txt")), "stored bytes") << name;
        EXPECT_EQ(text(zip.read("/stored.txt")), "stored bytes") << name;
        EXPECT_EQ(text(zip.read("./stored.txt")), "stored bytes") << name;
        EXPECT_EQ(text(zip.read("big.bin")), big) << name;
        EXPECT_EQ(text(zip.read("folder/deeper/Name.txt")), "nested") << name;
        EXPECT_EQ(zip.read("folder/deeper/Name.txt")->filename, "folder/deeper/Name.txt");
        EXPECT_TRUE(zip.read("folder/deeper/name.txt").isNull()) << "names are case-sensitive";
        EXPECT_TRUE(zip.read("STORED.TXT").isNull());
        EXPECT_TRUE(zip.read("missing").isNull());
        AM::File empty = zip.read("empty.txt");
        ASSERT_FALSE(empty.isNull()) << name;
        EXPECT_EQ(empty->length, 0);
        EXPECT_FALSE(zip.write(makeFile("x", "y")));
    }
}

// The list of entries is not encrypted, so the archive opens and only the read of the entry fails.
TEST(ArchiveZIP, EncryptedEntryIsRefused) {
    ScratchDir dir;
    amtest::writeText(dir / "secret.txt", "hidden text");
    zipUp(dir, "locked.zip", "-P password", "secret.txt");
    AM::ArchiveZIP zip(dir / "locked.zip");
    ASSERT_TRUE(zip.isOpen());
    EXPECT_TRUE(zip.read("secret.txt").isNull());
}

// Damage has to end in a null file, for stored and deflated data alike.
TEST(ArchiveZIP, BrokenArchives) {
    ScratchDir dir;
    std::string big(300000, 'q');
    // Every seventh byte gets a letter from a to m: index 0 gives a, index 7 gives h, index 14
    // gives b.
    for (size_t i = 0; i < big.size(); i += 7)
        big[i] = static_cast<char>('a' + i % 13);
    amtest::writeText(dir / "entry.bin", big);
    const std::string stored = zipUp(dir, "s.zip", "-0", "entry.bin");
    const std::string deflated = zipUp(dir, "d.zip", "-6", "entry.bin");

    for (const std::string& path : {stored, deflated}) {
        Bytes bytes = amtest::readBytes(path);
        // Not a zip at all, and cut before the central directory.
        amtest::writeText(dir / "garbage.zip", "this is not a zip archive");
        EXPECT_FALSE(AM::ArchiveZIP(dir / "garbage.zip").isOpen());
        // Only the read is checked here. It must give nothing whether or not the half file counts
        // as open.
        amtest::writeBytes(dir / "cut.zip", Bytes(bytes.begin(), bytes.begin() + bytes.size() / 2));
        EXPECT_TRUE(AM::ArchiveZIP(dir / "cut.zip").read("entry.bin").isNull());

        // One flipped byte inside the entry's data: a CRC or inflate error, never the bytes.
        Bytes flipped = bytes;
        // The local header takes 30 bytes plus 9 for the name, so offset 1000 is well past it. XOR
        // with a non-zero value is certain to change the byte.
        flipped[1000] ^= 0x55;
        amtest::writeBytes(dir / "flipped.zip", flipped);
        AM::ArchiveZIP zip(dir / "flipped.zip");
        ASSERT_TRUE(zip.isOpen());
        EXPECT_TRUE(zip.read("entry.bin").isNull()) << path;
    }
}

TEST(ArchiveZIP, EntryShorterThanDeclaredIsRefused) {
    // A deflated entry whose central directory promises more bytes than its stream holds.
    ScratchDir dir;
    amtest::writeText(dir / "e.txt", std::string(5000, 'z'));
    Bytes bytes = amtest::readBytes(zipUp(dir, "short.zip", "-9", "e.txt"));
    // Uncompressed size sits at offset 24 of the central header and 22 of the local one.
    for (size_t i = 0; i + 4 <= bytes.size(); ++i) {
        // "PK" followed by 1, 2 marks a central header and by 3, 4 a local one. Both sizes are
        // raised alike, so they still agree with each other and only the stream contradicts them.
        // 5000 is 0x1388, so adding 1 to the low byte gives 5001 without a carry.
        if (bytes[i] == 'P' && bytes[i + 1] == 'K' && bytes[i + 2] == 1 && bytes[i + 3] == 2)
            bytes[i + 24] += 1;
        if (bytes[i] == 'P' && bytes[i + 1] == 'K' && bytes[i + 2] == 3 && bytes[i + 3] == 4)
            bytes[i + 22] += 1;
    }
    amtest::writeBytes(dir / "short.zip", bytes);
    AM::ArchiveZIP zip(dir / "short.zip");
    ASSERT_TRUE(zip.isOpen());
    EXPECT_TRUE(zip.read("e.txt").isNull());
}

// The entry holds 4 stored bytes but claims about 4 GB. The read has to come back with a null file
// rather than trust the number.
TEST(ArchiveZIP, AbsurdDeclaredSizeIsRefused) {
    ScratchDir dir;
    amtest::writeText(dir / "e.txt", "tiny");
    Bytes bytes = amtest::readBytes(zipUp(dir, "huge.zip", "-0", "e.txt"));
    // The bound of 28 keeps bytes[i + 27], the last byte of the size field, inside the vector.
    for (size_t i = 0; i + 28 <= bytes.size(); ++i) {
        if (bytes[i] == 'P' && bytes[i + 1] == 'K' && bytes[i + 2] == 1 && bytes[i + 3] == 2) {
            bytes[i + 24] = 0xF0; // uncompressed size 0xF0F0F0F0, about 4 GB
            bytes[i + 25] = bytes[i + 26] = bytes[i + 27] = 0xF0;
        }
    }
    amtest::writeBytes(dir / "huge.zip", bytes);
    AM::ArchiveZIP zip(dir / "huge.zip");
    ASSERT_TRUE(zip.isOpen());
    EXPECT_TRUE(zip.read("e.txt").isNull());
}

// Each file holds the square of its number, so an index that mixed up two entries would return the
// wrong text.
TEST(ArchiveZIP, ManyEntriesAreIndexed) {
    ScratchDir dir;
    std::filesystem::create_directories(dir / "many");
    for (int i = 0; i < 300; ++i)
        amtest::writeText(dir / ("many/f" + std::to_string(i)), std::to_string(i * i));
    zipUp(dir, "many.zip", "-r", "many");
    AM::ArchiveZIP zip(dir / "many.zip");
    EXPECT_EQ(zip.getEntryNames().size(), 301u); // the folder has an entry of its own
    // Goes backwards in steps of 37, from 299 (content 89401) down to 3, so the lookups do not
    // follow the counting order.
    for (int i = 299; i >= 0; i -= 37)
        EXPECT_EQ(text(zip.read("many/f" + std::to_string(i))), std::to_string(i * i));
}

// The count is 1 for a new file and 2 after the copy. Releasing the first handle brings it back to
// 1 with the bytes still readable through the copy. A null handle reports 0.
TEST(FileHandle, CopiesShareAndLastCopyFrees) {
    AM::File first = makeFile("a", "bytes");
    EXPECT_EQ(first.getRefCount(), 1u);
    {
        AM::File copy = first;
        EXPECT_EQ(first.getRefCount(), 2u);
        first.release();
        EXPECT_TRUE(first.isNull());
        EXPECT_EQ(text(copy), "bytes");
        EXPECT_EQ(copy.getRefCount(), 1u);
    }
    AM::File empty;
    EXPECT_TRUE(empty.isNull());
    EXPECT_EQ(empty.getRefCount(), 0u);
    EXPECT_EQ(empty.getObject(), nullptr);
}

// Giving a handle the object it already holds, by handle or by raw pointer, must leave the count
// at 2. A count too low would free the file while b still uses it, and one too high would leak it.
TEST(FileHandle, SelfAssignmentAndSamePointerChangeNothing) {
    AM::File a = makeFile("a", "kept");
    AM::File b = a;
    AM::FileStructure* object = a.getObject();
    // The reference makes a real self-assignment without a compiler warning about one.
    AM::File& alias = a;
    a = alias;
    EXPECT_EQ(a.getRefCount(), 2u);
    a = b;
    EXPECT_EQ(a.getRefCount(), 2u);
    a.attach(object);
    EXPECT_EQ(a.getRefCount(), 2u);
    a = object;
    EXPECT_EQ(a.getRefCount(), 2u);
    EXPECT_EQ(text(a), "kept");
    EXPECT_EQ(text(b), "kept");
    // Dropping a's share leaves b as the only owner.
    a = AM::File();
    EXPECT_EQ(b.getRefCount(), 1u);
    a = static_cast<const AM::FileStructure*>(nullptr);
    EXPECT_TRUE(a.isNull());
}

// Checks when the destructor runs, not just the count. The counter is static because a local
// struct cannot use an ordinary local variable of the function around it.
TEST(FileHandle, CountingPolicyDestroysAtZero) {
    static int destroyed = 0;
    struct Probe {
        ~Probe() { ++destroyed; }
    };
    {
        AM::TSmartPtr<Probe, AM::TRefCount<Probe>> p(new Probe);
        AM::TSmartPtr<Probe, AM::TRefCount<Probe>> q(p);
        p = new Probe; // releases the first record's count to 1 only
        EXPECT_EQ(destroyed, 0);
        // q held the last reference to the first Probe, so it is destroyed here. The second one
        // lives in p until the block ends, which makes two.
        q.release();
        EXPECT_EQ(destroyed, 1);
    }
    EXPECT_EQ(destroyed, 2);
}

// Text beyond the limit is cut, not refused: 5000 characters come out as 2047, still properly
// terminated, as strlen relies on it.
TEST(Exception, FormatsAndCutsLongText) {
    AM::Exception e("value %d and %s", 42, "text");
    EXPECT_STREQ(e.what(), "value 42 and text");
    std::string longText(5000, 'x');
    AM::Exception cut("%s", longText.c_str());
    EXPECT_EQ(strlen(cut.what()), 2047u);
}

// Index 0 is the only one in use, so 3 has to trip an assertion. The call runs in a child process,
// and "pArchiveID" must appear in its error output, so renaming that parameter would break this
// test.
TEST(AssertionDeathTest, BadArchiveIndexStops) {
    AM::ArchiveManager am;
    am.addArchive("../");
    EXPECT_DEATH(am.readFile("x", 3), "pArchiveID");
}
