// The XML reader: files with declarations, comments, nesting, attributes and UTF-8 text, the
// limits of its buffers and the files it refuses.
#include "engine/base/tests/fuzz_seed_support.h"
#include "engine/base/yqxml.h"

#include "testfiles.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

using namespace std::string_literals;

namespace {

// Runs CXmlReader over files of the data folder and over short texts that LoadText writes to the
// temporary folder, then walks the tree below Root(). Elements turns one level of that tree into a
// vector and Attr one attribute into a string, so that the tests compare plain values. An element
// without children has no child list, which is why a null list gives an empty vector. The vectors
// hold bare pointers into the tree, so the reader has to outlive them.
std::vector<const CXmlElement*> Elements(const CXmlElemList* list)
{
    std::vector<const CXmlElement*> out;
    for (const CXmlElement* e = list ? list->First() : nullptr; e; e = e->NextElement())
        out.push_back(e);
    return out;
}

// Gives "<missing>" whenever GetAttr fails, which covers an absent attribute and also a value too
// long for kXmlAttrLimit units. Tests that must tell the two apart call GetAttr themselves and
// look at the buffer.
std::u16string Attr(const CXmlElement& e, std::u16string_view name)
{
    char16_t buffer[kXmlAttrLimit] = u"unchanged";
    return e.GetAttr(name, buffer) ? std::u16string(buffer) : u"<missing>";
}

size_t AttrCount(const CXmlElement& e)
{
    return e.Attributes().Count();
}

// Loads the text from a file of the temporary folder.
bool LoadText(CXmlReader& reader, const char* fileName, const std::string& text)
{
    // The files target reads an XML file after a first byte of 2.
    static int seeds = 0;
    // The counter is shared by all the tests of one run, so each text gets its own seed number
    // from 2000 upwards. Files loaded straight from the data folder leave no seed.
    yqWriteFuzzSeed("files", '\2' + text, 2000 + seeds++);
    return reader.Load(testfiles::Write(fileName, text));
}

} // namespace

TEST(XmlReader, ReadsDeclarationCommentsNestingAttributesAndUtf8Text)
{
    CXmlReader reader;
    ASSERT_TRUE(reader.Load(testfiles::DataFile("catalogue.xml")));
    EXPECT_EQ(reader.Version(), u"1.0");
    EXPECT_EQ(reader.Encoding(), u"UTF-8");

    const auto top = Elements(&reader.Root());
    ASSERT_EQ(top.size(), 1u) << "the document type and both comments make no element";
    const CXmlElement& catalogue = *top[0];
    EXPECT_EQ(catalogue.Name(), u"catalogue");
    EXPECT_TRUE(catalogue.Closed());
    EXPECT_EQ(Attr(catalogue, u"owner"), u"Anna & Jürgen");
    EXPECT_EQ(Attr(catalogue, u"units"), u"mm");
    // The two blanks in a row show that blanks inside the text are not folded into one.
    EXPECT_EQ(catalogue.Text(), u"text between  parts ");

    const auto parts = Elements(catalogue.Children());
    ASSERT_EQ(parts.size(), 5u);
    EXPECT_EQ(parts[0]->Name(), u"part");
    EXPECT_TRUE(parts[0]->Closed());
    EXPECT_EQ(Attr(*parts[0], u"name"), u"Größe €");
    EXPECT_EQ(parts[0]->Children(), nullptr);
    EXPECT_EQ(Attr(*parts[1], u"note"), u"<5> \"q\" 's' AB\U0001D11E");
    // Stops the test here when there is no child, because the next lines dereference FirstChild().
    ASSERT_EQ(Elements(parts[1]->Children()).size(), 1u);
    EXPECT_EQ(parts[1]->FirstChild()->Text(), u"12");
    EXPECT_EQ(parts[1]->FirstChild()->ParentList()->Owner(), parts[1]);
    EXPECT_EQ(parts[2]->Text(), u"Straße \U0001D11E <b>   © &amp; &unknown; &");
    EXPECT_EQ(parts[2]->Children(), nullptr) << "a decoded '<' starts no tag";
    EXPECT_EQ(parts[3]->Name(), u"empty");
    EXPECT_TRUE(parts[3]->Closed());
    EXPECT_EQ(AttrCount(*parts[3]), 0u);
    EXPECT_EQ(parts[4]->Text(), u"bold");
}

// Values reach the caller as plain text: the backslash of the path and the comma in "4,5" come
// through unchanged, and turning them into paths or numbers is left to the caller.
TEST(XmlReader, MarkerTypeFileGivesTypesWithTheirAttributes)
{
    CXmlReader reader;
    ASSERT_TRUE(reader.Load(testfiles::DataFile("marktype.xml")));
    const auto top = Elements(&reader.Root());
    ASSERT_EQ(top.size(), 1u);
    EXPECT_EQ(Attr(*top[0], u"imgdir"), u".\\pictures");
    const auto types = Elements(top[0]->Children());
    ASSERT_EQ(types.size(), 2u);
    EXPECT_EQ(Attr(*types[0], u"id"), u"3");
    EXPECT_EQ(Attr(*types[0], u"offset"), u"4,5");
    EXPECT_EQ(Attr(*types[0], u"f2"), u"Durchmesser");
    EXPECT_EQ(Attr(*types[1], u"img"), u"<missing>");
}

TEST(XmlReader, SvgFileGivesItsElementsAndLimitedAttributeValues)
{
    CXmlReader reader;
    ASSERT_TRUE(reader.Load(testfiles::DataFile("drawing.svg")));
    const auto top = Elements(&reader.Root());
    ASSERT_EQ(top.size(), 1u);
    const auto groups = Elements(top[0]->Children());
    ASSERT_EQ(groups.size(), 1u);
    const auto shapes = Elements(groups[0]->Children());
    ASSERT_EQ(shapes.size(), 2u);
    // A line end and a tab after a tag name or between attributes separate like blanks.
    EXPECT_EQ(shapes[1]->Name(), u"path");
    EXPECT_EQ(Attr(*shapes[1], u"d"), u"M10,20 L30,40 z");
    EXPECT_EQ(Attr(*shapes[1], u"transform"), u"rotate(90)");

    // The import's limits: a value is taken only when it is shorter than the limit.
    char16_t buffer[64] = u"before";
    // The value has 25 characters, 16 for the translation, one blank and 8 for the scale. A limit
    // of 26 therefore just holds it with its terminator, and 25 is refused below.
    EXPECT_TRUE(groups[0]->GetAttr(u"transform", buffer, 26));
    EXPECT_EQ(std::u16string(buffer), u"translate(10,20) scale(2)");
    // Marks the buffer, because both failures return false and differ only in what they leave
    // behind: too long a value keeps the 'k', a missing attribute writes an empty string.
    buffer[0] = u'k';
    EXPECT_FALSE(groups[0]->GetAttr(u"transform", buffer, 25));
    EXPECT_EQ(buffer[0], u'k') << "too long a value leaves the destination";
    EXPECT_FALSE(groups[0]->GetAttr(u"Transform", buffer, 64)) << "names match exactly";
    EXPECT_EQ(buffer[0], 0) << "a missing attribute empties the destination";
    // With a limit of 0 there is no room even for a terminator, so the call must fail although the
    // attribute exists; a null destination fails likewise.
    EXPECT_FALSE(groups[0]->GetAttr(u"transform", buffer, 0));
    EXPECT_FALSE(groups[0]->GetAttr(u"transform", nullptr, 64));
}

// A file without any content counts as read, not as broken, so a caller has to look at the tree to
// notice that nothing came.
TEST(XmlReader, EmptyFileLoadsWithAnEmptyTree)
{
    CXmlReader reader;
    EXPECT_TRUE(LoadText(reader, "xml_empty.xml", ""));
    EXPECT_TRUE(reader.Root().items.Empty());
}

TEST(XmlReader, RefusesBrokenFilesAndKeepsWhatItRead)
{
    // The count tells when an element enters the tree: as soon as its name is complete. In <a
    // x="1" the blank has ended the name, so one element stays although the tag never closes,
    // while <abc and <a/b> fail inside the name and leave none. The 62-character name is one over
    // the longest that is accepted; the next table of cases holds the one with 61.
    const struct {
        const char* what;
        std::string text;
        size_t topElements;
    } cases[] = {
        {"element left open", "<a><b></b>", 1},
        {"start tag left open", "<a x=\"1\"", 1},
        {"end inside a comment", "<!-- never ends ->", 0},
        {"end inside the declaration", "<?xml version=\"1.0\"", 0},
        {"end inside a document type", "<!DOCTYPE a", 0},
        {"end inside a tag name", "<abc", 0},
        {"closing tag with more than a name", "<a></a b>", 1},
        {"'/' not followed by '>' in a tag name", "<a/b>", 0},
        {"'/' at the end of a closing tag", "<a></a/>", 1},
        {"'/' after an empty name", "<\x01/>", 0},
        {"tag name of 62 characters", "<" + std::string(62, 'n') + "/>", 0},
    };
    for (const auto& c : cases) {
        // A fresh reader for each case, so that the count cannot include elements of the case
        // before.
        CXmlReader reader;
        EXPECT_FALSE(LoadText(reader, "xml_broken.xml", c.text)) << c.what;
        EXPECT_EQ(reader.Root().items.Count(), c.topElements) << c.what;
    }
    CXmlReader missing;
    EXPECT_FALSE(missing.Load(u"no-such-folder/no-such-file.xml"));
    // Some platforms let a folder be opened like a file and fail only at the first read, so this
    // takes another path than the missing file above.
    EXPECT_FALSE(missing.Load(std::filesystem::temp_directory_path().u16string())) << "a folder";
}

// Load reports the failure, yet the tree stays usable: the outer element remains with Closed()
// false, and its child, which was complete, is closed.
TEST(XmlReader, ElementLeftOpenStaysInTheTree)
{
    CXmlReader reader;
    EXPECT_FALSE(LoadText(reader, "xml_open.xml", "<a><b/>"));
    const auto top = Elements(&reader.Root());
    ASSERT_EQ(top.size(), 1u);
    EXPECT_FALSE(top[0]->Closed());
    ASSERT_NE(top[0]->FirstChild(), nullptr);
    EXPECT_TRUE(top[0]->FirstChild()->Closed());
}

TEST(XmlReader, TagsTextAndAttributesFollowTheReadersRules)
{
    // Some cases need a second look. "\r\n" gives one blank and a lone "\r" another, while the tab
    // joins "two" and "three". Input after 0x1A is not read, so the open <b> there does no harm.
    // Bytes that form no complete UTF-8 sequence become one character each, as E2 82 does. Of the
    // numeric references, zero, a lone surrogate, a number above 0x10FFFF and one without its
    // semicolon stay as written; 1114111 is 0x10FFFF, the highest that is decoded.
    const struct {
        const char* what;
        std::string text;
        std::u16string name;
        std::u16string elementText;
        size_t attributes;
        bool closed;
    } cases[] = {
        {"empty element with attributes", "<a x=\"1\" y=\"2\"/>", u"a", u"", 2, true},
        {"empty element of a bare name", "<b/>", u"b", u"", 0, true},
        {"line ends become blanks, tabs vanish", "<t>one\r\ntwo\tthree\rfour</t>", u"t",
         u"one twothree four", 0, true},
        {"leading blank dropped, trailing kept", "<t> hello </t>", u"t", u"hello ", 0, true},
        {"text outside elements is ignored", "lead <a>in</a> tail", u"a", u"in", 0, true},
        {"a mismatched closing tag is ignored", "<a>x</b>y</a>", u"a", u"xy", 0, true},
        {"'>' in text joins the text once", "<a k=\"v\">x/>y > z</a>", u"a", u"x/>y > z", 1,
         true},
        {"'/' before a closing tag", "<a>1/</a>", u"a", u"1/", 0, true},
        {"blank before the '>' of a closing tag", "<a>x</a >", u"a", u"x", 0, true},
        {"instructions and document types without blanks", "<?pi?><!DOCTYPE><a/>", u"a", u"",
         0, true},
        {"comment without blanks", "<!----><!--c--><a>x<!--y-->z</a>", u"a", u"xz", 0, true},
        {"three dashes do not end a comment", "<!-- a ---> b --><a/>", u"a", u"", 0, true},
        {"0x1A ends the input", "<a>x</a>\x1A<b>", u"a", u"x", 0, true},
        {"tag name of 61 characters", "<" + std::string(61, 'n') + "/>",
         std::u16string(61, u'n'), u"", 0, true},
        {"undecodable bytes read as Latin-1", "<t>caf\xE9 \xE2\x82</t>", u"t",
         u"caf\u00E9 \u00E2\u0082", 0, true},
        {"references", "<t>&#x41;&#66;&#0;&#xD800;&#x110000;&#1114111;&#x20AC</t>", u"t",
         u"AB&#0;&#xD800;&#x110000;\U0010FFFF&#x20AC", 0, true},
    };
    for (const auto& c : cases) {
        CXmlReader reader;
        EXPECT_TRUE(LoadText(reader, "xml_rules.xml", c.text)) << c.what;
        // Only the first top element is compared; the last check of the loop makes sure that no
        // second one follows it.
        const CXmlElement* e = reader.Root().First();
        ASSERT_NE(e, nullptr) << c.what;
        EXPECT_EQ(e->Name(), c.name) << c.what;
        EXPECT_EQ(e->Text(), c.elementText) << c.what;
        EXPECT_EQ(AttrCount(*e), c.attributes) << c.what;
        EXPECT_EQ(e->Closed(), c.closed) << c.what;
        EXPECT_EQ(e->NextElement(), nullptr) << c.what;
    }
}

// Blanks before '=' belong to the name, so "x " is found and "x" is not. References are decoded in
// a single pass: "&amp;lt;" becomes "&lt;" and goes no further, and an unknown name or a lone '&'
// stays as it stands.
TEST(XmlReader, AttributeNamesKeepBlanksAndValuesDecodeReferences)
{
    CXmlReader reader;
    ASSERT_TRUE(LoadText(reader, "xml_attrs.xml",
                         "<a x =\"1\" y=\"&amp;lt;&#x1D11E;&bogus;&\" empty=\"\" z  =  junk\"3\"/>"));
    const CXmlElement& a = *reader.Root().First();
    EXPECT_EQ(Attr(a, u"x "), u"1");
    EXPECT_EQ(Attr(a, u"x"), u"<missing>");
    EXPECT_EQ(Attr(a, u"y"), u"&lt;\U0001D11E&bogus;&");
    EXPECT_EQ(Attr(a, u"empty"), u"");
    EXPECT_EQ(Attr(a, u"z  "), u"3") << "everything between '=' and the quote is skipped";
    // The attributes are linked in file order, so y comes second. Its length counts decoded UTF-16
    // units: 4 for "&lt;", 2 for the surrogate pair, 7 for "&bogus;" and 1 for the last '&', 14
    // together.
    const auto* y = a.FirstAttr()->NextAttr();
    EXPECT_EQ(y->Length(), 14u);
}

TEST(XmlReader, AttributeNameAndValueLimits)
{
    CXmlReader reader;
    const std::u16string name119(119, u'n');
    // NextAttribute returns how many units it used up: one blank, 119 of the name and four for
    // ="v", which makes 124. The leading blank is not part of the name.
    EXPECT_EQ(reader.NextAttribute(u" " + name119 + u"=\"v\""), 124u);
    EXPECT_EQ(reader.AttrName(), name119);
    EXPECT_FALSE(reader.AttrTooLong());
    // A longer name is passed over whole, as a value too long for the buffer is.
    EXPECT_EQ(reader.NextAttribute(name119 + u"n=\"v\""), 124u);
    EXPECT_TRUE(reader.AttrTooLong());
    EXPECT_EQ(reader.AttrName(), u"");
    // The longest value that is taken; the 4 added units are x, '=' and the two quotes.
    EXPECT_EQ(reader.NextAttribute(u"x=\"" + std::u16string(kXmlValueMaxChars, u'v') + u"\""),
              kXmlValueMaxChars + 4);
    EXPECT_EQ(reader.AttrValue().size(), kXmlValueMaxChars);
    // A result of 0 means that no attribute could be taken. It comes for a value one unit too
    // long, for a missing closing quote and for a text without '='.
    EXPECT_EQ(reader.NextAttribute(u"x=\"" + std::u16string(kXmlValueMaxChars + 1, u'v') + u"\""),
              0u);
    EXPECT_EQ(reader.NextAttribute(u"x=\"open"), 0u);
    EXPECT_EQ(reader.NextAttribute(u"novalue"), 0u);

    // In a file, a name that is too long leaves out that attribute alone, counted.
    ASSERT_TRUE(LoadText(reader, "xml_attrname.xml",
                         "<a a=\"1\" " + std::string(120, 'n') + "=\"2\" b=\"3\"/>"));
    // The attributes on both sides of the long name survive, so skipping it must stop exactly
    // behind its closing quote.
    EXPECT_EQ(AttrCount(*reader.Root().First()), 2u);
    EXPECT_EQ(Attr(*reader.Root().First(), u"b"), u"3");
    EXPECT_EQ(reader.Root().First()->SkippedAttributes(), 1);
}

TEST(XmlReader, StartTagTextFillsTheTokenBufferToItsLimit)
{
    // The token holds x="...": three units, the value and the closing quote.
    const size_t fits = kXmlTokenMaxChars - 4;
    CXmlReader reader;
    ASSERT_TRUE(LoadText(reader, "xml_token.xml", "<a x=\"" + std::string(fits, 'v') + "\"/>"));
    const CXmlElement& a = *reader.Root().First();
    // The tree keeps the value at full length. Only the copy into the smaller buffer is refused,
    // and that leaves the buffer as it was.
    EXPECT_EQ(a.FirstAttr()->Length(), fits);
    char16_t buffer[kXmlAttrLimit] = u"keep";
    EXPECT_FALSE(a.GetAttr(u"x", buffer));
    EXPECT_EQ(std::u16string(buffer), u"keep");

    // One unit more: that attribute is left out and counted, the others and the file are read.
    CXmlReader over;
    ASSERT_TRUE(LoadText(over, "xml_token.xml",
                         "<s><a b='1' x=\"" + std::string(fits + 1, 'v') + "\" c=\"2\"><i/></a></s>"));
    const CXmlElement& big = *over.Root().First()->FirstChild();
    // The attribute before the long one and the one after it are both checked, because the reader
    // has to find the closing quote beyond its buffer and go on from there. The child <i/> shows
    // that the tag's real end was found, and the outer element's count of 0 that skipped
    // attributes are counted for their own element.
    EXPECT_EQ(big.SkippedAttributes(), 1);
    EXPECT_EQ(Attr(big, u"b"), u"1");
    EXPECT_EQ(Attr(big, u"x"), u"<missing>");
    EXPECT_EQ(Attr(big, u"c"), u"2");
    EXPECT_NE(big.FirstChild(), nullptr);
    EXPECT_EQ(over.Root().First()->SkippedAttributes(), 0);

    // A name that crosses the end of the buffer, with or without its value, is left out the same.
    for (const std::string& tail : {std::string("=\"1\""), std::string("")}) {
        CXmlReader named;
        ASSERT_TRUE(LoadText(named, "xml_token.xml",
                             "<s><a b='1' " + std::string(fits + 10, 'n') + tail + " c=\"2\"><i/></a></s>"))
            << tail;
        // Only b, the child and a count of one are checked here. Nothing is said about c, since in
        // the second round the long name has no '=' of its own before it.
        const CXmlElement& kept = *named.Root().First()->FirstChild();
        EXPECT_EQ(kept.SkippedAttributes(), 1) << tail;
        EXPECT_EQ(Attr(kept, u"b"), u"1") << tail;
        EXPECT_NE(kept.FirstChild(), nullptr) << tail;
    }
}

// A value ends only at the kind of quote that opened it. Until then the other quote, '<', '>' and
// even "/>" are plain characters; if they ended the tag, the following <b/> would not come out as
// the next element.
TEST(XmlReader, ValuesStandInEitherQuoteAndKeepTheOtherQuoteAndTagCharacters)
{
    CXmlReader reader;
    ASSERT_TRUE(LoadText(reader, "xml_quotes.xml",
                         "<a x='30' y=\"it's\" z='say \"hi\"' w=\"a>b/>c\" v='<'/><b/>"));
    const CXmlElement& a = *reader.Root().First();
    EXPECT_EQ(Attr(a, u"x"), u"30");
    EXPECT_EQ(Attr(a, u"y"), u"it's");
    EXPECT_EQ(Attr(a, u"z"), u"say \"hi\"");
    EXPECT_EQ(Attr(a, u"w"), u"a>b/>c");
    EXPECT_EQ(Attr(a, u"v"), u"<");
    EXPECT_TRUE(a.Closed());
    ASSERT_NE(a.NextElement(), nullptr);
    EXPECT_EQ(a.NextElement()->Name(), u"b");
}

TEST(XmlReader, DeeplyNestedFileLoadsAndIsFreed)
{
    // Deep enough that a function calling itself once per level could use up the stack, both when
    // loading and when freeing. The levels are therefore counted with a loop as well.
    const int depth = 200000;
    std::string text;
    for (int i = 0; i < depth; ++i)
        text += "<a>";
    for (int i = 0; i < depth; ++i)
        text += "</a>";
    auto reader = std::make_unique<CXmlReader>();
    ASSERT_TRUE(LoadText(*reader, "xml_deep.xml", text));
    int levels = 0;
    for (const CXmlElement* e = reader->Root().First(); e; e = e->FirstChild())
        ++levels;
    EXPECT_EQ(levels, depth);
    // Frees the whole tree inside the test, so a destructor that fails on deep nesting fails here.
    reader.reset();
}

TEST(XmlReader, ElementBuildingBlocks)
{
    CXmlElemList list(nullptr);
    // The list owns the element and Append returns a bare pointer to it. The element is also told
    // its list, which is how ParentList() and Owner() lead upwards.
    auto* e = list.items.Append(std::make_unique<CXmlElement>(u"e", &list));
    EXPECT_EQ(e->Children(), nullptr);
    // The child list is made by the first GetChildren() and reused by later calls, whereas
    // Children() only looks and may give null.
    CXmlElemList& children = e->GetChildren();
    EXPECT_EQ(&children, e->Children());
    EXPECT_EQ(children.Owner(), e);
    EXPECT_EQ(&e->GetChildren(), &children);
    // A blank is refused while the text is still empty and taken once a character stands before
    // it. This is why loaded text loses its leading blank but keeps the trailing one.
    EXPECT_FALSE(e->AppendText(u' '));
    EXPECT_TRUE(e->AppendText(u'a'));
    EXPECT_TRUE(e->AppendText(u' '));
    EXPECT_EQ(e->Text(), u"a ");
    EXPECT_EQ(e->TextLength(), 2u);
}
