#ifndef Y3D_TREECUTS_H
#define Y3D_TREECUTS_H

namespace y3d {

// Nodes and bones nest in the file as deep as the file says; past this depth a
// subtree is refused, so that a crafted file cannot exhaust the stack.
constexpr int kMaxTreeDepth = 512;

// What one load of a file left out for nesting deeper than kMaxTreeDepth: the
// loaders note it where they cut, so that the reader of the file, who knows its
// name, can say so once.
struct TreeCuts {
    bool nodes = false;
    bool bones = false;

    bool any() const { return nodes || bones; }
};

} // namespace y3d

#endif
