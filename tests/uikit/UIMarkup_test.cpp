/*
 * Checks how layout markup becomes a control tree. Layouts come from resource 130, the embedded
 * skin package, through the shared skin archive. CDialogBuilder builds them into a
 * CPaintManagerUI, and Build flattens the result into each control's class, name and position in
 * visiting order, to compare with a designed list. Further tests feed small markup strings for
 * positions, broken input and unknown attributes, drive CProgressUI directly, and install a
 * recording browser factory, which each such test sets back to null before it ends.
 */
#include "UIMarkup.h"

#include "SkinArchive.h"
#include "UIContainer.h"
#include "UILabel.h"
#include "UIWebBrowser.h"

#include "Resources.h"
#include "Text.h"

#include <gtest/gtest.h>
#include <zip.h>

namespace {

using uikit::UIRect;

// Opens the package in the process-wide current archive, then reads the named entry up to
// kMaxLayoutBytes. A failed read fails the test with the archive's error and returns empty text.
std::string LayoutFromPackage(const std::string& name) {
    const auto package = platform::FindResource(L"ZIPRES", 130);
    uikit::CSkinArchive& archive = uikit::CSkinArchive::Current();
    archive.OpenMemory(package->data, package->size);
    std::string text;
    std::string error;
    EXPECT_TRUE(archive.ReadEntry(name, uikit::kMaxLayoutBytes, text, error)) << error;
    return text;
}

// Answers the launcher's own element name with the browser host control.
class BrowserCallback : public uikit::IDialogBuilderCallback {
public:
    // Matches the element name without regard to case, so IeBrowser becomes the browser host;
    // returning nullptr for every other name leaves the builder to use its own classes.
    std::unique_ptr<uikit::CControlUI> CreateControl(std::string_view className) override {
        std::string lower(className);
        for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        return lower == "iebrowser" ? std::make_unique<uikit::CWebBrowserUI>() : nullptr;
    }
};

struct Placed {
    std::string kind;
    std::string name;
    UIRect rect;
    // Defaulted equality lets whole vectors of placements be compared in one expectation.
    bool operator==(const Placed&) const = default;
};

// gtest calls this to print a placement in a failure message.
void PrintTo(const Placed& placed, std::ostream* out) {
    *out << placed.kind << " '" << placed.name << "' " << placed.rect.left << "," << placed.rect.top << ","
         << placed.rect.right << "," << placed.rect.bottom;
}

// Attaches whatever the builder returns and lists one entry per control in ForEach order, parents
// before their children; a null root fails the test and yields an empty list.
std::vector<Placed> Build(const std::string& layout, uikit::CPaintManagerUI& manager,
                          uikit::IDialogBuilderCallback* callback = nullptr) {
    std::string error;
    manager.AttachDialog(uikit::CDialogBuilder().Create(LayoutFromPackage(layout), manager, callback, error));
    EXPECT_NE(manager.GetRoot(), nullptr) << error;
    std::vector<Placed> placed;
    if (manager.GetRoot() != nullptr) {
        manager.GetRoot()->ForEach([&](uikit::CControlUI& control) {
            placed.push_back({std::string(control.GetClass()), control.GetName(), control.GetPos()});
        });
    }
    return placed;
}

TEST(Layouts, MainWindowControlsSitWhereDesigned) {
    uikit::CPaintManagerUI manager;
    BrowserCallback callback;
    // The tab's first page holds the browser, and its second page, vLayoutDownload, holds the
    // buttons, the progress bar and the tip.
    const std::vector<Placed> expected = {
        {"VerticalLayout", "verLayout", {0, 0, 960, 620}},
        {"TabLayout", "wizardTab", {0, 0, 960, 620}},
        {"VerticalLayout", "", {0, 0, 960, 620}},
        {"WebBrowser", "ie", {0, 0, 960, 620}},
        {"VerticalLayout", "vLayoutDownload", {0, 0, 960, 620}},
        {"Button", "btnMin", {902, 6, 926, 30}},
        {"Button", "btnClose", {928, 4, 956, 34}},
        {"Progress", "progress", {320, 320, 850, 333}},
        {"Label", "progTip", {320, 332, 850, 352}},
    };
    EXPECT_EQ(Build("GameLoader.xml", manager, &callback), expected);

    const uikit::WindowAttributes& window = manager.Window();
    EXPECT_EQ(window.size, (uikit::UISize{960, 620}));
    EXPECT_EQ(window.sizebox, (UIRect{6, 6, 6, 6}));
    EXPECT_EQ(window.caption, (UIRect{0, 0, 0, 340}));
    EXPECT_EQ(window.mininfo, (uikit::UISize{960, 620}));
    EXPECT_EQ(window.maxinfo, (uikit::UISize{960, 620}));
    EXPECT_TRUE(window.showShadow);
    EXPECT_EQ(window.shadowImage, "shadow.png");
    EXPECT_EQ(window.shadowCorner, (UIRect{9, 9, 9, 9}));
    ASSERT_EQ(manager.GetFontCount(), 7);
    EXPECT_EQ(manager.GetFont(6).size, 28);
    EXPECT_TRUE(manager.GetFont(1).underline);
    EXPECT_EQ(manager.GetFont(-1).size, 12);  // out of range: the default font
    EXPECT_EQ(manager.GetFont(0).name, "微软雅黑");

    auto* tab = manager.FindControlAs<uikit::CTabLayoutUI>("wizardTab");
    ASSERT_NE(tab, nullptr);
    // A tab starts on its first item; it has only two items, so SelectItem refuses index 2.
    EXPECT_EQ(tab->GetCurSel(), 0);
    EXPECT_TRUE(tab->GetItemAt(0)->IsVisible());
    EXPECT_FALSE(tab->GetItemAt(1)->IsVisible());
    EXPECT_TRUE(tab->SelectItem(1));
    EXPECT_FALSE(tab->GetItemAt(0)->IsVisible());
    EXPECT_FALSE(tab->SelectItem(2));

    auto* tip = manager.FindControlAs<uikit::CLabelUI>("progTip");
    ASSERT_NE(tip, nullptr);
    EXPECT_EQ(tip->GetText(), "正在下载游戏文件，请耐心等待.");
    EXPECT_EQ(tip->GetTextColor(), 0xFFEEE8D9u);
    EXPECT_EQ(tip->GetAlign(), uikit::HorizontalAlign::Center);
}

TEST(Layouts, MessageBoxControlsSitWhereDesignedAndTheLaterNameWins) {
    uikit::CPaintManagerUI manager;
    // Two labels are named labelTip: the title at 14,11 and the message line at 10,134. Both are
    // built and placed.
    const std::vector<Placed> expected = {
        {"VerticalLayout", "verLayout", {0, 0, 440, 260}},
        {"VerticalLayout", "", {0, 0, 440, 134}},
        {"Label", "labelTip", {14, 11, 114, 39}},
        {"Button", "btnClose", {408, 8, 432, 32}},
        {"Label", "labelIcon", {190, 50, 250, 110}},
        {"HorizontalLayout", "verOnlyTip", {0, 134, 440, 162}},
        {"Control", "", {0, 134, 10, 162}},
        {"Label", "labelTip", {10, 134, 430, 162}},
        {"Control", "", {430, 134, 440, 162}},
        {"VerticalLayout", "", {0, 162, 440, 260}},
        {"Button", "btnOk", {172, 208, 268, 240}},
    };
    EXPECT_EQ(Build("CustomMsgBox.xml", manager), expected);
    // When a name is used twice, lookup finds the one later in the document.
    auto* tip = manager.FindControlAs<uikit::CLabelUI>("labelTip");
    ASSERT_NE(tip, nullptr);
    EXPECT_EQ(tip->GetPos(), (UIRect{10, 134, 430, 162}));  // the message line, not the title
    EXPECT_EQ(tip->GetTextColor(), 0x444444u);
    EXPECT_EQ(manager.Window().caption, (UIRect{0, 0, 0, 260}));
    EXPECT_EQ(manager.Window().sizebox, (UIRect{0, 0, 0, 0}));
}

TEST(Layouts, UnknownElementsAreSkippedWithTheirChildren) {
    uikit::CPaintManagerUI manager;
    // Without a callback the IeBrowser element is unknown and is dropped, so the nine designed
    // controls less the browser leave 8.
    const std::vector<Placed> placed = Build("GameLoader.xml", manager);  // no callback for IeBrowser
    EXPECT_EQ(manager.FindControl("ie"), nullptr);
    EXPECT_EQ(placed.size(), 8u);
}

// A named piece of control markup and the rectangle that control c must end up with.
struct MarkupRow {
    const char* name;
    std::string controlMarkup;
    UIRect expected;
};

void PrintTo(const MarkupRow& row, std::ostream* out) { *out << row.name; }

class PositionRows : public ::testing::TestWithParam<MarkupRow> {};

// Each row's markup sits in one vertical layout inside a 960 by 620 window; the control under test
// must be named c.
TEST_P(PositionRows, PosWidthAndHeightInEitherOrder) {
    uikit::CPaintManagerUI manager;
    std::string error;
    const std::string markup = "<Window size=\"960,620\"><VerticalLayout>" + GetParam().controlMarkup + "</VerticalLayout></Window>";
    manager.AttachDialog(uikit::CDialogBuilder().Create(markup, manager, nullptr, error));
    ASSERT_NE(manager.FindControl("c"), nullptr) << error;
    EXPECT_EQ(manager.FindControl("c")->GetPos(), GetParam().expected);
}

// Pos 320,320 with width 530 and height 13 gives 320+530=850 and 320+13=333 in either order. A
// width of 50 after pos moves the right edge from 20 to 10+50=60. In the stack, 620 less the fixed
// 20 leaves 600 for two flexible children, 300 each, so c spans 20 to 320. An invisible control
// takes no height, so c starts at 0.
INSTANTIATE_TEST_SUITE_P(
    Rows, PositionRows,
    ::testing::ValuesIn(std::vector<MarkupRow>{
        {"pos_then_size", R"(<Label name="c" float="true" pos="320,320,0,0" width="530" height="13"/>)", {320, 320, 850, 333}},
        {"size_then_pos", R"(<Label name="c" float="true" width="530" height="13" pos="320,320,0,0"/>)", {320, 320, 850, 333}},
        {"pos_sizes_itself", R"(<Label name="c" float="true" pos="902,6,926,30"/>)", {902, 6, 926, 30}},
        {"width_after_pos_wins", R"(<Label name="c" float="true" pos="10,10,20,20" width="50"/>)", {10, 10, 60, 20}},
        {"stacked_shares_the_rest", R"(<Control height="20"/><Label name="c"/><Control/>)", {0, 20, 960, 320}},
        {"hidden_child_takes_no_room", R"(<Control height="20" visible="false"/><Label name="c" height="5"/>)", {0, 0, 960, 5}},
    }),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Markup, BrokenLayoutsGiveAnError) {
    // Five thousand unclosed nested layouts are tried beside an unclosed label, a Dialog root, an
    // empty Window and an empty string; each must give no tree and a non-empty error.
    std::string deep = "<Window>";
    for (int i = 0; i < 5000; ++i) deep += "<VerticalLayout>";
    for (const std::string& markup : {std::string("<Window><Label></Window>"), std::string("<Dialog><Label/></Dialog>"),
                                      std::string("<Window/>"), std::string(""), deep}) {
        uikit::CPaintManagerUI manager;
        std::string error;
        EXPECT_EQ(uikit::CDialogBuilder().Create(markup, manager, nullptr, error), nullptr);
        EXPECT_FALSE(error.empty());
    }
}

// Found by fuzzing: a UTF-8 lead byte cut off at the very end of an attribute name made the
// XML library read past the end of the text.
TEST(Markup, TruncatedUtf8AtTheEndIsNoOverread) {
    // The cut falls inside an attribute name twice and inside an element name once; each must give
    // no tree, and the error text is not checked.
    for (const std::string& markup : {std::string("<Window><Label name=\"x\" te\xe6\xad"), std::string("<Window><La\xd3"),
                                      std::string("<Window a\xf0")}) {
        uikit::CPaintManagerUI manager;
        std::string error;
        EXPECT_EQ(uikit::CDialogBuilder().Create(markup, manager, nullptr, error), nullptr);
    }
}

TEST(Progress, ValuesOutsideTheRangeAreIgnoredAndTheFillUsesIntegerDivision) {
    uikit::CProgressUI progress;
    // Attributes are applied as strings, as the builder applies them, giving a range of 0 to 100
    // and a value of 40.
    for (const auto& [name, value] : {std::pair{"min", "0"}, {"max", "100"}, {"value", "40"}}) progress.SetAttribute(name, value);
    EXPECT_EQ(progress.GetValue(), 40);
    // Both 101 and -1 lie outside 0 to 100, so each call leaves the value at 40.
    progress.SetValue(101);
    EXPECT_EQ(progress.GetValue(), 40);
    progress.SetValue(-1);
    EXPECT_EQ(progress.GetValue(), 40);
    // The fill is the value times the extent over the range: 40 * 530 / 100 = 212.
    EXPECT_EQ(progress.FillExtent(530), 212);
    progress.SetValue(33);
    EXPECT_EQ(progress.FillExtent(530), 174);  // 33 * 530 / 100, rounded down
    progress.SetValue(100);
    EXPECT_EQ(progress.FillExtent(530), 530);

    uikit::CProgressUI inverted;
    inverted.SetAttribute("min", "50");
    inverted.SetAttribute("max", "10");  // raised to min + 1 before painting
    EXPECT_EQ(inverted.FillExtent(100), 0);
}

// A browser that only records where it was sent, where it was put and whether it shows.
class RecordingBrowser : public platform::BrowserControl {
public:
    // Navigations go to a list the caller owns, which must outlive the browser; rect and visible
    // are public so the tests can read them.
    explicit RecordingBrowser(std::vector<std::string>& visits) : m_visits(visits) {}
    // Width and height become the right and bottom edges, so x 0, y 0, width 960, height 620 is
    // stored as 0,0,960,620.
    void SetRect(int x, int y, int width, int height) override { rect = {x, y, x + width, y + height}; }
    void SetVisible(bool shown) override { visible = shown; }
    void Navigate(const std::wstring& url) override { m_visits.push_back(platform::WideToUtf8(url)); }
    void SetZoomPercent(int) override {}
    int GetZoomPercent() const override { return 100; }
    void SetSilent(bool) override {}
    void EnableScriptObject(const std::string&) override {}
    UIRect rect;
    bool visible = false;

private:
    std::vector<std::string>& m_visits;
};

TEST(WebBrowser, DelayCreateBeforeAutoNaviNeverVisitsTheHomePage) {
    std::vector<std::string> visits;
    uikit::SetBrowserFactory([&](platform::HWND, platform::IBrowserEvents&) { return std::make_unique<RecordingBrowser>(visits); });
    uikit::CWebBrowserUI layoutOrder;
    // Here delaycreate=false comes before autonavi: the browser is created at that attribute, and
    // the later autonavi never causes a visit, not even when the control is placed.
    for (const auto& [name, value] : {std::pair{"homepage", "https://search.example/"}, {"delaycreate", "false"}, {"autonavi", "true"}}) {
        layoutOrder.SetAttribute(name, value);
    }
    EXPECT_TRUE(layoutOrder.IsCreated());
    layoutOrder.SetPos({0, 0, 10, 10});
    EXPECT_TRUE(visits.empty());

    uikit::CWebBrowserUI otherOrder;
    // With autonavi set first, delaycreate=false creates the browser and goes straight to the home
    // page.
    for (const auto& [name, value] : {std::pair{"homepage", "https://search.example/"}, {"autonavi", "true"}, {"delaycreate", "false"}}) {
        otherOrder.SetAttribute(name, value);
    }
    EXPECT_EQ(visits, std::vector<std::string>{"https://search.example/"});

    uikit::CWebBrowserUI delayed;
    delayed.SetAttribute("homepage", "https://search.example/2");
    delayed.SetAttribute("autonavi", "true");
    // Without delaycreate, creation waits for the first SetPos, and that call then visits the home
    // page.
    EXPECT_FALSE(delayed.IsCreated());
    delayed.SetPos({0, 0, 10, 10});  // created when first placed
    EXPECT_TRUE(delayed.IsCreated());
    EXPECT_EQ(visits.back(), "https://search.example/2");
    // The factory captures this test's locals, so it is cleared before they go out of scope.
    uikit::SetBrowserFactory(nullptr);
}

// The browser sits where its control is laid out and shows only while its page shows.
TEST(WebBrowser, TheBrowserFollowsItsControlsPlaceAndVisibility) {
    std::vector<std::string> visits;
    std::vector<RecordingBrowser*> made;
    // Keeps a plain pointer to each browser made, so its placement and visibility can be read
    // after the build.
    uikit::SetBrowserFactory([&](platform::HWND, platform::IBrowserEvents&) {
        auto browser = std::make_unique<RecordingBrowser>(visits);
        made.push_back(browser.get());
        return browser;
    });
    uikit::CPaintManagerUI manager;
    BrowserCallback callback;
    Build("GameLoader.xml", manager, &callback);
    // GameLoader.xml has one browser control, laid out over the whole 960 by 620 window and shown
    // on the first page.
    ASSERT_EQ(made.size(), 1u);
    EXPECT_EQ(made[0]->rect, (UIRect{0, 0, 960, 620}));
    EXPECT_TRUE(made[0]->visible);
    manager.FindControlAs<uikit::CTabLayoutUI>("wizardTab")->SelectItem(1);
    // After the download page is selected and the layout brought up to date, the browser is
    // hidden.
    manager.EnsureLayout();
    EXPECT_FALSE(made[0]->visible);
    manager.FindControlAs<uikit::CTabLayoutUI>("wizardTab")->SelectItem(0);
    // Hiding the control hides the browser at once, with no layout pass in between.
    manager.FindControl("ie")->SetVisible(false);
    EXPECT_FALSE(made[0]->visible);
    manager.FindControl("ie")->SetVisible(true);
    EXPECT_TRUE(made[0]->visible);
    EXPECT_TRUE(visits.empty());  // the placeholder home page is never visited
    uikit::SetBrowserFactory(nullptr);
}

// What a control finds around it at the moment each of its attributes is applied.
struct AttributeMoment {
    std::string control;
    std::string attribute;
    bool hasParent;
    bool parentHasParent;
    bool hasManager;
    bool operator==(const AttributeMoment&) const = default;
};

void PrintTo(const AttributeMoment& moment, std::ostream* out) {
    *out << moment.control << "." << moment.attribute << " parent=" << moment.hasParent
         << " grandparent=" << moment.parentHasParent << " manager=" << moment.hasManager;
}

class ProbeUI : public uikit::CControlUI {
public:
    explicit ProbeUI(std::vector<AttributeMoment>& moments) : m_moments(moments) {}
    // Records a moment for every attribute except name; the name is read back through GetName, so
    // each later moment carries it.
    bool SetAttribute(std::string_view name, std::string_view value) override {
        if (name != "name") {
            m_moments.push_back({GetName(), std::string(name), GetParent() != nullptr,
                                 GetParent() != nullptr && GetParent()->GetParent() != nullptr, GetManager() != nullptr});
        }
        return CControlUI::SetAttribute(name, value);
    }

private:
    std::vector<AttributeMoment>& m_moments;
};

class ProbeCallback : public uikit::IDialogBuilderCallback {
public:
    std::unique_ptr<uikit::CControlUI> CreateControl(std::string_view className) override {
        // Matches Probe exactly, case included, and leaves every other element to the builder.
        return className == "Probe" ? std::make_unique<ProbeUI>(moments) : nullptr;
    }
    std::vector<AttributeMoment> moments;
};

// Children are built and added first, then the control joins its parent and the manager,
// then its attributes apply; every top-level element becomes a control, the first the tree.
TEST(Markup, AttributesApplyOnceTheControlIsInItsPlace) {
    // deep sits two layouts down, while second is a top-level element after a Font and so lies
    // outside the tree rooted at root.
    const std::string markup =
        "<Window size=\"10,10\"><VerticalLayout name=\"root\"><VerticalLayout name=\"inner\">"
        "<Probe name=\"deep\" a=\"1\" /></VerticalLayout></VerticalLayout>"
        "<Font name=\"f\" /><Probe name=\"second\" b=\"2\" /></Window>";
    uikit::CPaintManagerUI manager;
    ProbeCallback callback;
    std::string error;
    std::unique_ptr<uikit::CControlUI> root = uikit::CDialogBuilder().Create(markup, manager, &callback, error);
    ASSERT_NE(root, nullptr) << error;
    EXPECT_EQ(root->GetName(), "root");
    // "inner" is not yet inside "root" while "deep" takes its attributes.
    EXPECT_EQ(callback.moments, (std::vector<AttributeMoment>{{"deep", "a", true, false, true}, {"second", "b", false, false, true}}));
    manager.AttachDialog(std::move(root));
    EXPECT_EQ(manager.FindControl("second"), nullptr);  // outside the tree
    EXPECT_NE(manager.FindControl("deep"), nullptr);
}

// The skin package's entries that are layouts.
std::vector<std::string> LayoutsOfThePackage() {
    const auto package = platform::FindResource(L"ZIPRES", 130);
    zip_error_t error;
    zip_error_init(&error);
    // The last argument 0 tells libzip not to free the resource's bytes.
    zip_source_t* source = zip_source_buffer_create(package->data, package->size, 0, &error);
    zip_t* zip = source == nullptr ? nullptr : zip_open_from_source(source, ZIP_RDONLY, &error);
    std::vector<std::string> layouts;
    // A failed open leaves zip null, so the loop never runs and the list is empty.
    for (zip_int64_t i = 0; zip != nullptr && i < zip_get_num_entries(zip, 0); ++i) {
        const std::string name = zip_get_name(zip, static_cast<zip_uint64_t>(i), 0);
        // Only names longer than four characters that end in .xml count, so an entry named just
        // .xml is left out.
        if (name.size() > 4 && name.compare(name.size() - 4, 4, ".xml") == 0) layouts.push_back(name);
    }
    // zip_discard closes the read-only archive without writing anything back.
    if (zip != nullptr) zip_discard(zip);
    zip_error_fini(&error);
    return layouts;
}

// A skin author's typo changes nothing and would go unseen: every layout the package holds
// uses only attributes that its elements know.
TEST(Markup, EveryLayoutOfTheSkinPackageUsesOnlyAttributesItsElementsKnow) {
    const std::vector<std::string> layouts = LayoutsOfThePackage();
    EXPECT_EQ(layouts.size(), 2u);
    for (const std::string& layout : layouts) {
        uikit::CPaintManagerUI manager;
        BrowserCallback callback;
        // One builder per layout, so UnknownAttributes reports only that layout's names.
        uikit::CDialogBuilder builder;
        std::string error;
        manager.AttachDialog(builder.Create(LayoutFromPackage(layout), manager, &callback, error));
        EXPECT_NE(manager.GetRoot(), nullptr) << layout << ": " << error;
        EXPECT_EQ(builder.UnknownAttributes(), std::vector<std::string>{}) << layout;
    }
}

// Each class looks in its own table and then its base's, so a base's attribute works on every
// kind; a name no table knows is reported by element and name, in document order (children
// before their parent), and changes nothing.
TEST(Markup, AnAttributeNoTableKnowsIsReportedAndChangesNothing) {
    // Each element carries one attribute its tables do not know (sizebx, bolt, textcolour, hotimg,
    // valu, inset) beside known ones; width, textcolor and bkcolor come from the base control's
    // table.
    const std::string markup =
        "<Window size=\"200,100\" sizebx=\"3,3,3,3\"><Font name=\"f\" bolt=\"true\" />"
        "<VerticalLayout name=\"root\" inset=\"1,1,1,1\">"
        "<Label name=\"label\" textcolour=\"#FF0000\" text=\"x\" />"
        "<Button name=\"button\" hotimg=\"a.png\" width=\"30\" textcolor=\"#00FF00\" />"
        "<Progress name=\"progress\" valu=\"5\" value=\"7\" bkcolor=\"#FF000000\" />"
        "</VerticalLayout></Window>";
    uikit::CPaintManagerUI manager;
    uikit::CDialogBuilder builder;
    std::string error;
    manager.AttachDialog(builder.Create(markup, manager, nullptr, error));
    ASSERT_NE(manager.GetRoot(), nullptr) << error;
    // Window and Font come first in document order, and VerticalLayout's inset comes last because
    // its children's attributes are applied before its own.
    EXPECT_EQ(builder.UnknownAttributes(), (std::vector<std::string>{"Window sizebx", "Font bolt", "Label textcolour",
                                                                     "Button hotimg", "Progress valu",
                                                                     "VerticalLayout inset"}));
    // The unknown sizebx leaves the size box empty, and bolt leaves the font regular.
    EXPECT_EQ(manager.Window().sizebox, UIRect{});
    EXPECT_FALSE(manager.GetFont(0).bold);
    auto* label = manager.FindControlAs<uikit::CLabelUI>("label");
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->GetText(), "x");
    // textcolour is not textcolor, so the label keeps a colour of 0.
    EXPECT_EQ(label->GetTextColor(), 0u);
    auto* button = manager.FindControlAs<uikit::CButtonUI>("button");
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->GetFixedWidth(), 30);
    EXPECT_EQ(button->GetTextColor(), 0x00FF00u);
    auto* progress = manager.FindControlAs<uikit::CProgressUI>("progress");
    ASSERT_NE(progress, nullptr);
    // The unknown valu=5 is ignored and the known value=7 applies.
    EXPECT_EQ(progress->GetValue(), 7);
    EXPECT_EQ(progress->GetBkColor(), 0xFF000000u);

    // A second build reports only its own.
    builder.Create("<Window size=\"1,1\"><Control name=\"c\" /></Window>", manager, nullptr, error);
    EXPECT_EQ(builder.UnknownAttributes(), std::vector<std::string>{});
}

}  // namespace
