// Pixel checks on headless renders of both layouts.
#include "UIPaint.h"

#include "DownloadBackground.h"
#include "SkinArchive.h"
#include "UIContainer.h"
#include "UIImageCache.h"
#include "UILabel.h"
#include "UIMarkup.h"

#include "Resources.h"

#include <gtest/gtest.h>

namespace {

// One surface pixel: alpha plus the red, green and blue channels divided back out of the
// premultiplied value, each 0 to 255.
struct Pixel {
    int a, r, g, b;
};

// Builds a layout from the embedded skin package, renders it the way the window would appear with
// its shadow, and reads pixels back. Call Draw after changing controls and before reading
// positions or pixels.
class Render {
public:
    explicit Render(const std::string& layout) {
        // Opening the package makes it the current archive, which the rendering and image cache
        // later read from. Every Render reopens it.
        const auto package = platform::FindResource(L"ZIPRES", 130);
        uikit::CSkinArchive::Current().OpenMemory(package->data, package->size);
        std::string markup;
        std::string error;
        // The markup is read from the layout entry, up to kMaxLayoutBytes.
        uikit::CSkinArchive::Current().ReadEntry(layout, uikit::kMaxLayoutBytes, markup, error);
        m_manager.AttachDialog(uikit::CDialogBuilder().Create(markup, m_manager, nullptr, error));
    }
    uikit::CPaintManagerUI& Manager() { return m_manager; }
    template <typename Control>
    Control& Find(const std::string& name) {
        auto* control = m_manager.FindControlAs<Control>(name);
        EXPECT_NE(control, nullptr) << name;
        return *control;
    }
    void Draw() {
        // The controls are laid out at the window's size before rendering, so GetPos returns
        // current rectangles only after a Draw.
        m_manager.Layout(m_manager.Window().size);
        m_image = uikit::RenderWindowWithShadow(m_manager, uikit::CSkinArchive::Current());
    }
    // A pixel of the surface (window coordinates when `window` is true), alpha unpremultiplied.
    Pixel At(int x, int y, bool window = true) const {
        if (window) {
            // The rendered image has a 9-pixel shadow margin on each side, so window point (0,0)
            // is image pixel (9,9); the image is 18 pixels wider and taller than the window.
            x += 9;
            y += 9;
        }
        const std::uint32_t value = m_image.At(x, y);
        const int a = value >> 24;
        // Divides each channel by alpha: for example, a stored 64 at alpha 128 gives 64*255/128 =
        // 127. Alpha 0 returns 0 to avoid dividing by zero.
        const auto channel = [&](int shift) { return a == 0 ? 0 : int(((value >> shift) & 0xFF) * 255 / a); };
        return Pixel{a, channel(16), channel(8), channel(0)};
    }
    int Width() const { return m_image.width; }
    int Height() const { return m_image.height; }

private:
    uikit::CPaintManagerUI m_manager;
    uikit::Bitmap m_image;
};

// IsWhite needs an exact opaque white, while IsFill and IsTrack classify by rough channel
// thresholds.
bool IsWhite(const Pixel& p) { return p.a == 255 && p.r == 255 && p.g == 255 && p.b == 255; }
bool IsFill(const Pixel& p) { return p.a == 255 && p.r > 200 && p.b < 120; }   // the orange fill
bool IsTrack(const Pixel& p) { return p.a == 255 && p.r < 120 && p.b < 140; }  // the dark track

// The minimise and close buttons show on the page's white, and their hot state shows too.
TEST(Paint, DownloadPageButtonsShowOnItsBackgroundAndWhenHot) {
    Render render("GameLoader.xml");
    // Item 1 of the wizard tab is the download page.
    render.Find<uikit::CTabLayoutUI>("wizardTab").SelectItem(1);
    for (const char* name : {"btnMin", "btnClose"}) {
        auto& button = render.Find<uikit::CButtonUI>(name);
        // Draws before reading GetPos, so the rectangle comes from a fresh layout.
        render.Draw();
        const uikit::UIRect rect = button.GetPos();
        std::vector<int> normal;
        int dark = 0;
        for (int y = rect.top; y < rect.bottom; ++y) {
            for (int x = rect.left; x < rect.right; ++x) {
                const Pixel p = render.At(x, y);
                // Sums are stored in row-major order, so the second pass can index them with a
                // running counter over the same rectangle.
                normal.push_back(p.r + p.g + p.b);
                if (p.r < 140 && p.g < 140 && p.b < 140) ++dark;
            }
        }
        EXPECT_GE(dark, 12) << name << ": its mark does not show on white";
        button.SetState(uikit::CButtonUI::State::Hot);
        render.Draw();
        int changed = 0;
        std::size_t i = 0;
        for (int y = rect.top; y < rect.bottom; ++y) {
            for (int x = rect.left; x < rect.right; ++x) {
                const Pixel p = render.At(x, y);
                // A pixel counts as changed when its summed channels move by more than 60 between
                // the normal and hot renders.
                if (std::abs(p.r + p.g + p.b - normal[i++]) > 60) ++changed;
            }
        }
        EXPECT_GE(changed, 50) << name << ": the hot state changes nothing";
        // Restores Normal so the next button is measured without this one still hot.
        button.SetState(uikit::CButtonUI::State::Normal);
    }
}

TEST(Paint, DownloadPageOfThisGameIsPlainWhiteWithTheBar) {
    Render render("GameLoader.xml");
    EXPECT_TRUE(DownloadBackgroundFor("vornakel").empty());
    render.Find<uikit::CTabLayoutUI>("wizardTab").SelectItem(1);
    render.Draw();
    // 960 by 620 is the window; 18 is the shadow margin on both sides.
    EXPECT_EQ(render.Width(), 960 + 18);
    EXPECT_EQ(render.Height(), 620 + 18);
    // (319,326) is one pixel left of where the bar's track begins at x=320.
    for (const auto& [x, y] : {std::pair{5, 5}, {480, 100}, {950, 610}, {319, 326}}) EXPECT_TRUE(IsWhite(render.At(x, y))) << x << "," << y;
    EXPECT_TRUE(IsTrack(render.At(330, 326)));  // value 0: no fill
}

TEST(Paint, ProgressFillFollowsTheValue) {
    // Each pair is a value and the expected fill width in pixels on the 530-pixel bar: 40 gives
    // 530*40/100 = 212.
    const std::pair<int, int> rows[] = {{0, 0}, {40, 212}, {100, 530}};
    for (const auto& [value, fill] : rows) {
        // A fresh Render is created for each row, so each value starts from a newly built layout.
        Render render("GameLoader.xml");
        render.Find<uikit::CTabLayoutUI>("wizardTab").SelectItem(1);
        render.Find<uikit::CProgressUI>("progress").SetValue(value);
        render.Draw();
        // Samples 4 pixels inside and outside the fill's edge; for example, value 40 checks fill
        // at x=528 and track at x=536. The fill check is skipped when there is no fill to sample,
        // and the track check when the fill reaches the end.
        if (fill > 6) {
            EXPECT_TRUE(IsFill(render.At(320 + fill - 4, 326))) << value;
        }
        if (fill < 524) {
            EXPECT_TRUE(IsTrack(render.At(320 + fill + 4, 326))) << value;
        }
    }
}

TEST(Paint, ButtonsAndBackgroundOfAnotherGame) {
    Render render("GameLoader.xml");
    render.Find<uikit::CTabLayoutUI>("wizardTab").SelectItem(1);
    // Replaces the download page's background with the picture chosen for another game, so the
    // buttons are drawn over a non-white image.
    render.Find<uikit::CControlUI>("vLayoutDownload").SetBkImage(std::string(DownloadBackgroundFor("mirt")));
    render.Draw();
    const Pixel background = render.At(914, 40);
    EXPECT_FALSE(IsWhite(background));
    // On a dark picture the dark marks stand on their pale discs.
    const Pixel minus = render.At(914, 18);  // the line of the minimise image
    EXPECT_LT(minus.r + minus.g + minus.b, 3 * 140);
    const Pixel disc = render.At(914, 12);  // above the line, inside its disc
    EXPECT_GT(disc.r + disc.g + disc.b, 3 * 230);
    const Pixel cross = render.At(942, 19);  // the centre of the close cross, stretched to 28x30
    EXPECT_LT(cross.r + cross.g + cross.b, 3 * 140);

    auto& close = render.Find<uikit::CButtonUI>("btnClose");
    close.SetState(uikit::CButtonUI::State::Hot);
    render.Draw();
    const Pixel hot = render.At(942, 10);  // above the cross: the red hover disc
    EXPECT_GT(hot.r, 200);
    EXPECT_LT(hot.g, 100);
}

TEST(Paint, TextColoursIgnoreAlpha) {
    Render render("CustomMsgBox.xml");
    render.Find<uikit::CLabelUI>("labelTip").SetText("网络连接异常");
    render.Draw();
    int dark = 0;
    // This band of rows holds the tip label, and each pixel is compared to #444444 exactly.
    for (int y = 134; y < 162; ++y) {
        for (int x = 10; x < 430; ++x) {
            const Pixel p = render.At(x, y);
            if (p.r == 0x44 && p.g == 0x44 && p.b == 0x44) ++dark;
        }
    }
    EXPECT_GT(dark, 10);  // "#444444" has no alpha byte, yet draws opaque dark grey
    EXPECT_TRUE(IsWhite(render.At(5, 200)));
    const Pixel ok = render.At(172, 224);  // the confirm button's blue border
    EXPECT_LT(ok.r, 80);
    EXPECT_GT(ok.b, 200);
}

TEST(Paint, ShadowFadesOutwards) {
    Render render("CustomMsgBox.xml");
    render.Draw();
    const int middle = render.Height() / 2;
    int previous = -1;
    // Reads image coordinates directly: columns 0 to 8 are the left shadow margin, and alpha must
    // never drop moving towards the window.
    for (int x = 0; x < 9; ++x) {
        const int alpha = render.At(x, middle, false).a;
        EXPECT_GE(alpha, previous) << x;
        previous = alpha;
    }
    EXPECT_LT(render.At(0, middle, false).a, 10);
    EXPECT_GT(render.At(8, middle, false).a, 40);
    EXPECT_LT(render.At(8, middle, false).a, 255);
    EXPECT_EQ(render.At(9, middle, false).a, 255);  // the window itself
}

TEST(Paint, NoImageIsDecodedTwice) {
    Render first("GameLoader.xml");
    first.Find<uikit::CTabLayoutUI>("wizardTab").SelectItem(1);
    first.Draw();
    // The image cache is a process-wide singleton, so a second Draw and a second Render of the
    // same layout must both find every image already decoded.
    const int decodes = uikit::CImageCache::Instance().DecodeCount();
    first.Draw();
    Render second("GameLoader.xml");
    second.Find<uikit::CTabLayoutUI>("wizardTab").SelectItem(1);
    second.Draw();
    EXPECT_EQ(uikit::CImageCache::Instance().DecodeCount(), decodes);
}

TEST(Paint, EveryImageHasTheSizeItsLayoutExpects) {
    Render render("GameLoader.xml");  // opens the package
    const std::tuple<const char*, int, int> rows[] = {
        {"shadow.png", 58, 58},          {"gmin_normal.png", 24, 24},     {"gmin_hover.png", 24, 24},
        {"gclose_normal.png", 28, 28},   {"gclose_hover.png", 28, 28},    {"gprogress_bk.png", 530, 13},
        {"gprogress_fore.png", 530, 13}, {"dovr_download_bk.jpg", 960, 620}, {"mirt_download_bk.jpg", 960, 620},
        {"osse_download_bk.jpg", 960, 620}, {"btn_close.png", 24, 24},   {"btn_close_hover.png", 24, 24},
        {"icon_warning.png", 60, 60},    {"confirm.png", 96, 32},
    };
    for (const auto& [file, width, height] : rows) {
        // Looks each image up in the current archive with no requested size, then checks the
        // decoded dimensions.
        const uikit::Bitmap* image = uikit::CImageCache::Instance().Get(uikit::CSkinArchive::Current(), file, std::nullopt);
        ASSERT_NE(image, nullptr) << file;
        EXPECT_EQ(image->width, width) << file;
        EXPECT_EQ(image->height, height) << file;
    }
}

TEST(Paint, AMissingImageDrawsNothing) {
    Render render("CustomMsgBox.xml");
    render.Find<uikit::CControlUI>("labelIcon").SetBkImage("no_such_image.png");
    render.Draw();
    // This point must stay white: a missing image name leaves the control's background undrawn.
    EXPECT_TRUE(IsWhite(render.At(220, 80)));
}

}  // namespace
