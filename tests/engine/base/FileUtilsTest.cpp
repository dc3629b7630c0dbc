/*
 * Exercises how a name is turned into a file under an ordered list of content roots, and how whole
 * files are read and written. The FileUtils instance is shared by the whole process, so the
 * fixture resets its roots around each test and points the built root at a fresh temporary
 * directory. Tests put files into such directories and then ask for them by name; added roots are
 * searched before the built one. A failed lookup gives an empty path, false or nullopt, depending
 * on the call.
 */
#include "engine/base/FileUtils.h"

#include <gtest/gtest.h>

#include "tests/engine/base/TempDir.h"

using engine::FileUtils;
using enginetest::TempDir;

namespace {

class FileUtilsTest : public ::testing::Test {
protected:
    void SetUp() override {
        fu().resetRoots();
        fu().setBuiltContentRoot(built.path());
    }
    // Roots added by a test belong to TempDir locals of its body, which are already destroyed by
    // now, so they must not stay in the shared instance.
    void TearDown() override { fu().resetRoots(); }
    static FileUtils& fu() { return FileUtils::getInstance(); }
    TempDir built;
};

}  // namespace

TEST_F(FileUtilsTest, FindsFilesInTheBuiltRoot) {
    std::string full = built.write("xml/Tindleweft.xml", "<levels/>");
    EXPECT_EQ(fu().fullPathForFilename("xml/Tindleweft.xml"), full);
    EXPECT_TRUE(fu().isFileExist("xml/Tindleweft.xml"));
    EXPECT_EQ(fu().getStringFromFile("xml/Tindleweft.xml"), std::optional<std::string>("<levels/>"));
}

TEST_F(FileUtilsTest, RootAddedWithContentOverridesTheBuiltRoot) {
    TempDir extra;
    built.write("Sounds/shoot.mp3", "built");
    built.write("Sounds/other.mp3", "built other");
    extra.write("Sounds/shoot.mp3", "override");
    fu().addContentRoot(extra.path());
    // The list is in search order: the built root was set first, in SetUp, and still comes last.
    EXPECT_EQ(fu().getRoots(), (std::vector<std::string>{extra.path(), built.path()}));
    EXPECT_EQ(fu().getStringFromFile("Sounds/shoot.mp3"), std::optional<std::string>("override"));
    // Files the added root lacks still come from the built root.
    EXPECT_EQ(fu().getStringFromFile("Sounds/other.mp3"), std::optional<std::string>("built other"));
}

TEST_F(FileUtilsTest, AddedRootsAreSearchedInTheOrderGiven) {
    TempDir first, second;
    first.write("a.txt", "first");
    second.write("a.txt", "second");
    second.write("b.txt", "second b");
    fu().addContentRoot(first.path());
    fu().addContentRoot(second.path());
    EXPECT_EQ(fu().getRoots(), (std::vector<std::string>{first.path(), second.path(), built.path()}));
    EXPECT_EQ(fu().getStringFromFile("a.txt"), std::optional<std::string>("first"));
    // Only the second root has b.txt, so the search has to go on past a root that lacks the file.
    EXPECT_EQ(fu().getStringFromFile("b.txt"), std::optional<std::string>("second b"));
}

TEST_F(FileUtilsTest, ResetRootsDropsAddedRoots) {
    TempDir extra;
    fu().addContentRoot(extra.path());
    fu().resetRoots();
    EXPECT_EQ(fu().getRoots().size(), 1u);
}

TEST_F(FileUtilsTest, MissingFileGivesNullopt) {
    EXPECT_EQ(fu().fullPathForFilename("nothing/here.png"), "");
    EXPECT_FALSE(fu().isFileExist("nothing/here.png"));
    EXPECT_EQ(fu().getStringFromFile("nothing/here.png"), std::nullopt);
    EXPECT_EQ(fu().getStringFromFile(""), std::nullopt);
}

TEST_F(FileUtilsTest, DirectoriesAreNotFiles) {
    built.write("CSBs/x.csb", "{}");
    // The directory does exist, since the write above put a file into it, so a bare existence
    // check would not be enough.
    EXPECT_FALSE(fu().isFileExist("CSBs"));
    EXPECT_EQ(fu().getStringFromFile("CSBs"), std::nullopt);
}

TEST_F(FileUtilsTest, DotDotThatEscapesTheRootIsRefused) {
    TempDir outside;
    outside.write("secret.txt", "secret");
    TempDir root;
    // The root is registered before its directory exists; the write on the next line creates it.
    fu().addContentRoot(root.file("inner"));
    root.write("inner/x.txt", "x");
    root.write("escaped.txt", "beside the root");  // exists, but outside every root
    // "../secret.txt" from the built root, and a deeper climb from the added root.
    std::string up = "../" + std::filesystem::path(outside.path()).filename().string() + "/secret.txt";
    EXPECT_EQ(fu().fullPathForFilename(up), "");
    EXPECT_EQ(fu().getStringFromFile(up), std::nullopt);
    EXPECT_EQ(fu().getStringFromFile("../escaped.txt"), std::nullopt);
    // "a" and the first ".." cancel out and the second ".." leaves the root, so looking for a
    // leading ".." would not catch this one.
    EXPECT_EQ(fu().getStringFromFile("a/../../escaped.txt"), std::nullopt);
    // This ends at a file inside the root and is still refused: stepping above the root on the way
    // is enough.
    EXPECT_EQ(fu().getStringFromFile("../inner/x.txt"), std::nullopt);
    EXPECT_EQ(fu().getStringFromFile(".."), std::nullopt);
    // ".." that stays inside the root is fine, as are "." parts and double slashes.
    EXPECT_EQ(fu().getStringFromFile("sub/../x.txt"), std::optional<std::string>("x"));
    EXPECT_EQ(fu().getStringFromFile("./x.txt"), std::optional<std::string>("x"));
    // No "sub" directory exists, so "sub/.." has to be resolved in the text of the path; walking
    // it on disk would fail.
    EXPECT_EQ(fu().getStringFromFile("sub//..//x.txt"), std::optional<std::string>("x"));
}

TEST_F(FileUtilsTest, AbsolutePathsResolveOnlyInsideTheRoots) {
    TempDir elsewhere;
    std::string outside = elsewhere.write("abs.txt", "absolute");
    std::string inside = built.write("CSBs/in.csb", "inside");
    // A full path outside every root is refused even though the file exists.
    EXPECT_EQ(fu().fullPathForFilename(outside), "");
    EXPECT_EQ(fu().getStringFromFile(outside), std::nullopt);
    EXPECT_EQ(fu().getStringFromFile("/etc/passwd"), std::nullopt);
    // One the game resolved itself, inside a root, still works; climbing out
    // of the root from there does not.
    EXPECT_EQ(fu().getStringFromFile(inside), std::optional<std::string>("inside"));
    // The path starts with the built root's own path, so comparing prefixes alone would accept it.
    // "CSBs/.." returns to the root and the next ".." leaves it.
    std::string climb = built.file("CSBs/../../") + std::filesystem::path(elsewhere.path()).filename().string() + "/abs.txt";
    EXPECT_EQ(fu().getStringFromFile(climb), std::nullopt);
}

TEST_F(FileUtilsTest, ReadWholeFileKeepsEveryByte) {
    // The explicit length of 6 keeps the bytes after the NUL, where a plain C string would end
    // after "a". The CR LF pair would show up any newline translation.
    std::string data("a\0b\r\n\xff", 6);
    std::string full = built.write("bin.dat", data);
    auto read = FileUtils::readWholeFile(full);
    ASSERT_TRUE(read.has_value());
    EXPECT_EQ(*read, data);
    EXPECT_EQ(FileUtils::readWholeFile(built.file("none")), std::nullopt);
    // Linux lets a directory be opened for reading and fails only at the read itself, so that
    // error has to give nullopt too.
    EXPECT_EQ(FileUtils::readWholeFile(built.path()), std::nullopt);
}

TEST_F(FileUtilsTest, EmptyFileReadsAsEmptyString) {
    built.write("empty.txt", "");
    EXPECT_EQ(fu().getStringFromFile("empty.txt"), std::optional<std::string>(""));
}

TEST_F(FileUtilsTest, WriteWholeFileReplacesTheFile) {
    std::string path = built.file("out.txt");
    ASSERT_TRUE(FileUtils::writeWholeFile(path, "one"));
    ASSERT_TRUE(FileUtils::writeWholeFile(path, "two"));
    EXPECT_EQ(FileUtils::readWholeFile(path), std::optional<std::string>("two"));
    // Missing parent directories are not created; the write just fails.
    EXPECT_FALSE(FileUtils::writeWholeFile(built.file("no/such/dir/out.txt"), "x"));
}
