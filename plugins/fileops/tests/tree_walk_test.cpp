// What /S walks into: the tree below the source directory, and for copying
// also directories that links inside it point to.
#include "plugins/fileops/tests/filwright_fixture.h"

namespace filwright::testing {
namespace {

class TreeWalkTest : public FilwrightTest {};

TEST_F(TreeWalkTest, LinkedDirectoriesAreDescendedOnlyByCopyExistAndSize) {
  struct Case {
    std::string entry;
    bool withDestination;
    int32_t count;           // files inside the tree: 2, through the link: 1 more
    bool arrivedThroughLink; // dst/link/keep.txt was made
  };
  const std::vector<Case> cases = {
      {"IODeleEx", false, 2, false},
      {"IODeleBt", false, 2, false},
      {"IOMoveEx", true, 2, false},
      {"IOCopyEx", true, 3, true},
      {"IOExstEx", false, 3, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.entry);
    fs::remove_all(root / "tree");
    fs::remove_all(root / "dst");
    write("tree/own.txt", "own");
    write("tree/sub/inner.txt", "inner");
    write("outside/keep.txt", "keep");
    fs::create_directory_symlink(root / "outside", root / "tree/link");
    std::vector<std::string> args = {at("tree/*.*")};
    if (c.withDestination) args.push_back(at("dst/*.*"));
    if (c.entry == "IODeleBt") args.push_back("");
    args.push_back("/S /NM /OR /IE");
    EXPECT_EQ(count(c.entry, args), c.count);
    EXPECT_EQ(read("outside/keep.txt"), "keep");
    EXPECT_EQ(exists("dst/link/keep.txt"), c.arrivedThroughLink);
    EXPECT_TRUE(fs::is_symlink(root / "tree/link"));
  }
}

}  // namespace
}  // namespace filwright::testing
