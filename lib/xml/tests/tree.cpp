// The tree, its tags and the two walks over a node's children.
#include "xml.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <string>
#include <type_traits>
#include <vector>

namespace {

Xml::XmlTag element(const std::string& name) {
    Xml::XmlTag tag;
    tag.name = name;
    return tag;
}

Xml::XmlTag ofType(int type, const std::string& name) {
    Xml::XmlTag tag = element(name);
    tag.type = type;
    return tag;
}

// A node with children named as given (texts and comments by their fixed names).
struct Family {
    // The node has no parent and lives inside the struct by value, so the children it owns are
    // destroyed together with it at the end of a test.
    Xml::XmlNode node{nullptr};
    explicit Family(const std::vector<Xml::XmlTag>& tags) {
        // Position -1 appends, so a tag's index in the vector is also its child index in the node.
        // The tests below rely on that.
        for (const Xml::XmlTag& tag : tags)
            node.addChild(tag, -1);
    }
};

// Catches XmlException alone; another kind of exception passes through and fails the test. The
// fixed text for a quiet call makes a missing throw show up as an ordinary string mismatch.
std::string what(const std::function<void()>& call) {
    try {
        call();
    } catch (const Xml::XmlException& e) {
        return e.what();
    }
    return "(no exception)";
}

} // namespace

TEST(XmlTag, SetValueKeepsFirstPositionAndFormatsNumbers) {
    Xml::XmlTag tag;
    tag.setValue("a", "1");
    tag.setValue("b", "2");
    // Setting a name that is already there replaces its value in place: the list stays a=3, b=2
    // and does not become b=2, a=3. Written attributes therefore keep a stable order.
    tag.setValue("a", "3");
    ASSERT_EQ(tag.arguments.size(), 2u);
    EXPECT_EQ(tag.arguments[0].name, "a");
    EXPECT_EQ(tag.arguments[0].value, "3");
    EXPECT_EQ(tag.arguments[1].name, "b");
    EXPECT_EQ(tag.arguments[1].value, "2");

    struct NumberCase {
        const char* name;
        Xml::XmlTag tag;
        const char* expected;
    };
    std::vector<NumberCase> cases;
    // The generic parameter hands the value to setValue as the int or double it was written as, so
    // both kinds of formatting are covered by one table.
    auto add = [&](const char* label, auto value, const char* expected) {
        Xml::XmlTag t;
        t.setValue("v", value);
        cases.push_back({label, t, expected});
    };
    add("int -42", -42, "-42");
    add("int 0", 0, "0");
    add("int 7", 7, "7");
    add("double 2.5", 2.5, "2.5");
    add("double 1.0", 1.0, "1");
    // The float nearest to 0.1 is exactly 0.100000001490116119384765625. The expected text keeps
    // 25 decimals of it and drops the final 25, while 1.0 above shows that no trailing zeros are
    // written.
    add("float 0.1 widened", static_cast<double>(0.1f), "0.1000000014901161193847656");
    add("double -0.25", -0.25, "-0.25");
    for (const NumberCase& c : cases)
        EXPECT_EQ(c.tag.getValue("v"), c.expected) << c.name;
}

TEST(XmlTag, GetValueOfMissingAttributeIsTheSharedEmptyString) {
    Xml::XmlTag tag;
    tag.setValue("empty", "");
    // Comparing addresses proves that a missing name yields the shared object itself and not
    // merely some empty string. For the attribute that exists, just the content is checked.
    EXPECT_EQ(&tag.getValue("missing"), &Xml::emptyString);
    EXPECT_TRUE(tag.getValue("empty").empty());
    EXPECT_TRUE(tag.getValue("Empty").empty()); // names compare case-sensitively
}

TEST(XmlTag, IsACopyableValueAndSetTagCopiesAllFields) {
    Xml::XmlTag source = ofType(Xml::XmlTag::SPECIAL_QUESTION, "xml");
    source.closed = false;
    source.setValue("version", "1.0");
    Xml::XmlTag copy;
    copy.setTag(source);
    EXPECT_EQ(copy.type, Xml::XmlTag::SPECIAL_QUESTION);
    EXPECT_FALSE(copy.closed);
    EXPECT_EQ(copy.name, "xml");
    EXPECT_EQ(copy.getValue("version"), "1.0");
    // Changing the source after the copy shows that the copy holds its own arguments and does not
    // share them.
    source.setValue("version", "2.0");
    EXPECT_EQ(copy.getValue("version"), "1.0");

    Xml::XmlTag fresh;
    EXPECT_EQ(fresh.type, Xml::XmlTag::ELEMENT);
    EXPECT_TRUE(fresh.closed);
    EXPECT_TRUE(fresh.name.empty());
    EXPECT_TRUE(fresh.arguments.empty());
}

// These checks are made at compile time, so a violation stops the build before the test can run. A
// copied node would give the same children two owners, and both would destroy them.
TEST(XmlNode, IsNotCopyable) {
    static_assert(!std::is_copy_constructible<Xml::XmlNode>::value, "XmlNode owns its children");
    static_assert(!std::is_copy_assignable<Xml::XmlNode>::value, "XmlNode owns its children");
    static_assert(!std::is_copy_constructible<Xml::XmlParser>::value, "XmlParser owns its tree");
    static_assert(!std::is_copy_assignable<Xml::XmlParser>::value, "XmlParser owns its tree");
    static_assert(std::is_copy_constructible<Xml::XmlTag>::value, "XmlTag is a value");
}

TEST(XmlNode, ConstructorsDoNotEnterTheParentsList) {
    Xml::XmlNode parent(nullptr);
    // The constructor stores the parent pointer but adds nothing to the parent's list, so the
    // child is still owned by the test.
    Xml::XmlNode* child = new Xml::XmlNode(element("c"), &parent);
    EXPECT_EQ(parent.getNumChildren(), 0);
    EXPECT_EQ(child->parent, &parent);
    // A node that is destroyed leaves its parent's list. This parent never listed the child, so
    // the link is cut before the delete.
    child->parent = nullptr;
    delete child;
}

TEST(XmlNode, AddChildInsertsAtPositionAndClearsClosed) {
    Xml::XmlNode node(nullptr);
    EXPECT_TRUE(node.getTag().closed);
    // The list grows as b; b d; a b d; a b c d. Inserting d at position 1 while there is one child
    // shows that a position equal to the child count is valid and appends.
    node.addChild(element("b"), -1);
    node.addChild(element("d"), 1);
    node.addChild(element("a"), 0);
    node.addChild(element("c"), 2);
    EXPECT_FALSE(node.getTag().closed);
    ASSERT_EQ(node.getNumChildren(), 4);
    const char* expected[] = {"a", "b", "c", "d"};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(node.getChildren(i)->getTag().name, expected[i]);
        EXPECT_EQ(node.getChildren(i)->parent, &node);
    }
    // addChild returns an iterator over the children of the new node, not over its siblings. That
    // is why f ends up below e, and why getRoot gives the tag of e.
    Xml::Iterator grandChildren = node.addChild(element("e"), -1);
    grandChildren.addChild(element("f"));
    EXPECT_EQ(node.getChildren(4)->getChildren(0)->getTag().name, "f");
    EXPECT_EQ(&grandChildren.getRoot(), &node.getChildren(4)->getTag());
}

TEST(XmlNode, DetachChildHandsTheChildOver) {
    Family family({element("a"), element("b"), element("c")});
    Xml::XmlNode* b = family.node.getChildren(1);
    // The result is the position the child had, here 1. The later children move down by one, so c
    // is now found at 1.
    EXPECT_EQ(family.node.detachChild(b), 1);
    ASSERT_EQ(family.node.getNumChildren(), 2);
    EXPECT_EQ(family.node.getChildren(1)->getTag().name, "c");
    b->parent = nullptr; // the caller owns it now
    delete b;
    EXPECT_EQ(family.node.getNumChildren(), 2);
}

TEST(XmlNode, DetachChildOfAStrangerThrowsAndLeavesTheList) {
    Family family({element("a"), element("b")});
    family.node.getTag().name = "family";
    Xml::XmlNode stranger(nullptr);
    // The stranger has no parent and is in no list. The failed search must throw before anything
    // is removed, which the unchanged count of 2 confirms.
    std::string message = what([&] { family.node.detachChild(&stranger); });
    char expected[128];
    // The address differs from run to run and the look of %p depends on the C library, so the
    // expected message is built with the same format at run time.
    snprintf(expected, sizeof(expected), "detachChild(%p); No such child in 'family'",
             static_cast<void*>(&stranger));
    EXPECT_EQ(message, expected);
    EXPECT_EQ(family.node.getNumChildren(), 2);
}

TEST(XmlNode, DestroyingAChildRemovesItFromItsParent) {
    Family family({element("a"), element("b"), element("c")});
    // The destructor takes the node out of its parent's list, and the rest move down at once. Code
    // that deletes children by rising index would skip some: after a is gone, index 1 is c and not
    // b.
    delete family.node.getChildren(0);
    ASSERT_EQ(family.node.getNumChildren(), 2);
    EXPECT_EQ(family.node.getChildren(0)->getTag().name, "b");
}

TEST(XmlNode, ClearResetsTagAndDestroysTheSubtree) {
    Family family({element("a"), element("b")});
    // The extra level makes clear destroy a grandchild as well as the direct children.
    family.node.getChildren(0)->addChild(element("deep"), -1);
    family.node.getTag().name = "x";
    family.node.clear();
    EXPECT_EQ(family.node.getNumChildren(), 0);
    EXPECT_TRUE(family.node.getTag().name.empty());
    EXPECT_TRUE(family.node.getTag().closed);

    Family inner({element("a")});
    Xml::XmlNode* child = inner.node.getChildren(0);
    child->addChild(element("z"), -1);
    child->clear(); // a node that still has a parent leaves it
    EXPECT_EQ(inner.node.getNumChildren(), 0);
    EXPECT_EQ(child->parent, nullptr);
    // Having left its parent, the cleared node is no longer destroyed with it, so the test has to
    // delete it.
    delete child;
}

TEST(XmlNodeDeathTest, ChildPositionsOutsideTheChildrenAreProgrammingErrors) {
    Family family({element("a")});
    // A death test runs its statement in a separate process, so the family still has its one child
    // for the next check. The given text needs to match just a part of the assertion's output.
    EXPECT_DEATH(family.node.getChildren(1), "assertion failed: i >= 0");
    EXPECT_DEATH(family.node.getChildren(-1), "assertion failed: i >= 0");
    // With one child, positions 0 and 1 would be valid and -1 appends; 3 and -2 lie outside on
    // either side.
    EXPECT_DEATH(family.node.addChild(element("x"), 3), "assertion failed: position");
    EXPECT_DEATH(family.node.addChild(element("x"), -2), "assertion failed: position");
}

TEST(IteratorConst, WalkOverNodeWithoutChildren) {
    Xml::XmlNode node(nullptr);
    // The cast picks the const overload of createIterator, which returns an IteratorConst. On a
    // non-const node the call gives an Iterator.
    Xml::IteratorConst it = static_cast<const Xml::XmlNode&>(node).createIterator("");
    EXPECT_TRUE(it.isAtBegin());
    EXPECT_FALSE(it.isAtEnd());
    EXPECT_FALSE(++it);
    EXPECT_TRUE(it.isAtEnd());
    EXPECT_FALSE(it.isAtBegin());
    // The end of an unfiltered walk stands at the child count, which is 0 here. Begin and end thus
    // stay distinct even without children, and a further step throws.
    EXPECT_EQ(it.index, 0);
    EXPECT_EQ(what([&] { ++it; }), "IteratorConst::operator++; Called after last tag!");
}

TEST(IteratorConst, AccessOutsideTheWalkThrowsEachClassesMessage) {
    Family family({element("a")});
    const Xml::XmlNode& constNode = family.node;
    Xml::IteratorConst reading = constNode.createIterator("");
    Xml::Iterator writing = family.node.createIterator("");
    EXPECT_EQ(what([&] { (void)reading->name; }),
              "IteratorConst::operator->; Can't access before first element!");
    EXPECT_EQ(what([&] { (void)writing->name; }),
              "XmlParser::Iterator::operator->; Can't access before first element, try operator++ first!");
    // Both iterators now stand on the same child, so a value set through the writing one is
    // visible through the reading one.
    EXPECT_TRUE(++reading);
    EXPECT_TRUE(++writing);
    EXPECT_EQ(reading->name, "a");
    writing->setValue("k", "v");
    EXPECT_EQ(reading->getValue("k"), "v");
    EXPECT_FALSE(++reading);
    EXPECT_FALSE(++writing);
    EXPECT_EQ(what([&] { (void)reading->name; }),
              "IteratorConst::operator->; Can't access after last element!");
    EXPECT_EQ(
        what([&] { (void)writing->name; }),
        "XmlParser::Iterator::operator->; Can't access after last element, no Tags matching searchCriteria?");
}

TEST(IteratorConst, FilterMatchesNamesExactly) {
    Xml::XmlTag text = ofType(Xml::XmlTag::TEXT, "!!!text");
    Xml::XmlTag comment = ofType(Xml::XmlTag::COMMENT, "COMMENT");
    Family family(
        {element("effects"), text, element("effect"), element("Effect"), comment, element("effect")});

    struct WalkCase {
        const char* filter;
        std::vector<int> visited;
        int endIndex;
    };
    // An index alone does not tell whether a walk has ended: for "Effect" it is 3 on the match and
    // still 3 after the failed step. A walk that finds nothing keeps its starting index of -1, yet
    // isAtEnd must hold there too.
    const WalkCase cases[] = {
        {"effect", {2, 5}, 6}, // the last match is the last child: the end stands at the count
        {"Effect", {3}, 3},    // the last match is followed by others: the end stays on it
        {"", {0, 1, 2, 3, 4, 5}, 6},
        {"COMMENT", {4}, 4}, // any kind of tag, by its name
        {"none", {}, -1},
    };
    for (const WalkCase& c : cases) {
        Xml::Iterator it = family.node.createIterator(c.filter);
        std::vector<int> visited;
        // The index is recorded after a successful step only; the failed step that ends the loop
        // is checked separately through endIndex.
        while (++it)
            visited.push_back(it.index);
        EXPECT_EQ(visited, c.visited) << c.filter;
        EXPECT_EQ(it.index, c.endIndex) << c.filter;
        EXPECT_TRUE(it.isAtEnd()) << c.filter;
    }
}

TEST(IteratorConst, CreateIteratorDescendsIntoTheCurrentChild) {
    Family family({element("a"), element("b")});
    family.node.getChildren(1)->addChild(element("x"), -1);
    family.node.getChildren(1)->addChild(element("y"), -1);
    const Xml::XmlNode& constNode = family.node;
    Xml::IteratorConst it = constNode.createIterator("b");
    ASSERT_TRUE(++it);
    // The inner walk covers the children of b, where the outer one stands, and has its own filter.
    // The outer iterator is not moved by it.
    Xml::IteratorConst inner = it.createIterator("y");
    EXPECT_EQ(&inner.getRoot(), &family.node.getChildren(1)->getTag());
    ASSERT_TRUE(++inner);
    EXPECT_EQ(inner->name, "y");
    EXPECT_EQ(&it.getRoot(), &family.node.getTag());
}

TEST(IteratorConstDeathTest, CreateIteratorOutsideTheWalkIsAProgrammingError) {
    Family family({element("a")});
    Xml::Iterator it = family.node.createIterator("");
    // Before the first step there is no current child to descend into.
    EXPECT_DEATH(it.createIterator(""), "assertion failed");
    ++it;
    // With one child the first step stands on a and this second one reaches the end, where again
    // there is no current child.
    ++it;
    EXPECT_DEATH(it.createIterator(""), "assertion failed");
}

TEST(Iterator, AddChildOnAFreshIteratorInsertsInCallOrderBeforeExistingChildren) {
    Family family({element("old")});
    // Building the family has already cleared the flag. It is set again so that the check at the
    // end proves that the iterator's addChild clears it.
    family.node.getTag().closed = true;
    Xml::Iterator it = family.node.createIterator("");
    // Each insert goes right behind the iterator's place and moves it onto the new child: n0 lands
    // at 0, n1 at 1, n2 at 2, and old is pushed to 3.
    it.addChild(element("n0"));
    it.addChild(element("n1"));
    it.addChild(element("n2"));
    ASSERT_EQ(family.node.getNumChildren(), 4);
    const char* expected[] = {"n0", "n1", "n2", "old"};
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(family.node.getChildren(i)->getTag().name, expected[i]);
    EXPECT_FALSE(family.node.getTag().closed);
    EXPECT_EQ(it->name, "n2"); // the walk stands on the last added child
}

TEST(Iterator, AddChildAfterAWalkThatReachedTheEndAppends) {
    // An unfiltered walk ends at the child count; a filtered one whose last match is
    // the last child too.
    for (const char* filter : {"", "b"}) {
        Family family({element("a"), element("b")});
        Xml::Iterator it = family.node.createIterator(filter);
        while (++it) {
        }
        // After the walk the index is 2, the child count, which is already the append position.
        // The insert must go to 2 and not one further, as 3 would lie outside the children. Then d
        // follows c at 3.
        it.addChild(element("c"));
        it.addChild(element("d"));
        ASSERT_EQ(family.node.getNumChildren(), 4) << filter;
        EXPECT_EQ(family.node.getChildren(2)->getTag().name, "c") << filter;
        EXPECT_EQ(family.node.getChildren(3)->getTag().name, "d") << filter;
    }
    Xml::XmlNode empty(nullptr);
    Xml::Iterator it = empty.createIterator("");
    EXPECT_FALSE(++it);
    it.addChild(element("first"));
    ASSERT_EQ(empty.getNumChildren(), 1);
    EXPECT_EQ(it->name, "first");
}

TEST(Iterator, AddChildAfterAFilteredEndGoesAfterTheLastMatch) {
    Family family({element("time"), element("hud"), element("window")});
    Xml::Iterator it = family.node.createIterator("hud");
    while (++it) {
    }
    // The filtered walk ended on hud at index 1, so the new child goes to 2 and window moves to 3.
    // Tags of one kind therefore stay together when a caller adds one after the walk.
    it.addChild(element("new"));
    EXPECT_EQ(family.node.getChildren(2)->getTag().name, "new");
    EXPECT_EQ(family.node.getChildren(3)->getTag().name, "window");
}

TEST(Iterator, SetRootAndGetRootReachTheWalkedNode) {
    Family family({element("a")});
    Xml::Iterator it = family.node.createIterator("");
    Xml::XmlTag replacement = element("replaced");
    replacement.setValue("x", "1");
    // setRoot replaces the tag inside the walked node, and getRoot returns a reference to it, so
    // the value set below reaches the tree as well.
    it.setRoot(replacement);
    EXPECT_EQ(family.node.getTag().name, "replaced");
    EXPECT_EQ(it.getRoot().getValue("x"), "1");
    it.getRoot().setValue("y", 2);
    EXPECT_EQ(family.node.getTag().getValue("y"), "2");
}

TEST(XmlException, FormatsAndCutsLongMessages) {
    Xml::XmlException small("%s at %d", "word", 7);
    EXPECT_STREQ(small.what(), "word at 7");
    std::string huge(5000, 'x');
    Xml::XmlException cut("%s", huge.c_str());
    // Of the 5000 characters the first 2047 are kept, and the message is cut without an error.
    EXPECT_EQ(std::string(cut.what()), std::string(2047, 'x'));
    const std::exception& base = cut;
    // This compares pointers: through the base class, what() must return the very same stored
    // text, so handlers for std::exception see the full message.
    EXPECT_EQ(base.what(), cut.what());
}
