// The gallery scene document, loaded and drawn by the headless twin through the same platform the app
// starts: it must load without a complaint, every part must paint where the layout puts it, and the
// interface must keep its panels apart whatever the window's shape.
#include <gtest/gtest.h>

#include <unistd.h>
#include <cmath>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/animator.h"
#include "engine/component_registry.h"
#include "engine/data/resources.h"
#include "engine/engine.h"
#include "engine/log.h"
#include "engine/object.h"
#include "engine/platform_setup.h"
#include "engine/render/camera.h"
#include "engine/render/display.h"
#include "engine/skeleton/skeleton_graphic.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect.h"

namespace qv {
namespace {

constexpr const char* GALLERY = "Scenes/Gallery";

// A box in window pixels.
struct Box {
    float x0, y0, x1, y1;
    bool Contains(int x, int y) const { return x >= x0 && x < x1 && y >= y0 && y < y1; }
};

class Gallery {
  public:
    // Starts the platform headless at w×h, loads the gallery and runs `frames` frames.
    Gallery(int w, int h, int frames) : w_(w), h_(h) {
        RegisterEngineComponents(ComponentRegistry::Global());
        Log::SetStderr(false);
        sink_ = Log::AddSink([this](LogLevel level, std::string_view line) {
            if (level >= LogLevel::Warning) complaints.emplace_back(line);
        });
        profile_ = std::filesystem::temp_directory_path() / ("qv_gallery_" + std::to_string(::getpid()));
        PlatformOptions options;
        options.display.headless = true;
        options.display.width = w;
        options.display.height = h;
        options.dataRoot = QV_TEST_DATA_DIR;
        options.profileDir = profile_.string();
        std::string error;
        if (!InstallPlatform(engine, options, error)) {
            ADD_FAILURE() << "headless platform: " << error;
            return;
        }
        scene = &engine.CreateScene("Home", true);
        DataError dataError;
        loaded = Resources::Of(engine).LoadSceneDocument(*scene, GALLERY, &dataError);
        if (!loaded) {
            ADD_FAILURE() << dataError.ToString();
            return;
        }
        engine.RunFrames(frames);
    }
    ~Gallery() {
        Log::RemoveSink(sink_);
        Log::SetStderr(true);
        std::error_code ignored;
        std::filesystem::remove_all(profile_, ignored);
    }

    // Stops everything that moves — game time, the preview's real-time clock, the button's pulse — so
    // that frames differ only by what the test changes.
    void Freeze() {
        engine.time().timeScale = 0.0f;
        for (SkeletonGraphic* preview : scene->FindComponents<SkeletonGraphic>()) preview->timeScale = 0.0f;
        for (Animator* animator : scene->FindComponents<Animator>()) animator->SetEnabled(false);
    }

    // The next frame's pixels.
    std::vector<Color> Frame() {
        engine.RunFrames(1);
        std::vector<Color> out;
        Display* display = engine.GetSystem<Display>();
        if (!display) return out;
        out.reserve(static_cast<size_t>(w_) * h_);
        for (int y = 0; y < h_; ++y)
            for (int x = 0; x < w_; ++x) out.push_back(display->ReadPixel(x, y));
        return out;
    }

    // A world rectangle (metres) in window pixels, through the gallery's camera.
    Box World(float x0, float y0, float x1, float y1) const {
        Camera* camera = Camera::Main(engine);
        Vec2 a = camera->WorldToScreenPoint({x0, y1}), b = camera->WorldToScreenPoint({x1, y0});
        return {a.x, a.y, b.x, b.y};
    }
    // A rectangle of the 1920×1080 interface layout in window pixels; `fromRight` measures x from the
    // canvas's right edge (the layout anchors the garage card there).
    Box Interface(float x0, float y0, float x1, float y1, bool fromRight = false) const {
        float k = h_ / Canvas::REFERENCE_HEIGHT, width = w_ / k;
        if (fromRight) x0 = width - x0, x1 = width - x1;
        return {x0 * k, y0 * k, x1 * k, y1 * k};
    }

    Engine engine;
    Scene* scene = nullptr;
    bool loaded = false;
    std::vector<std::string> complaints;

  private:
    int w_, h_;
    int sink_ = 0;
    std::filesystem::path profile_;
};

bool Differs(Color a, Color b) {
    return std::fabs(a.r - b.r) + std::fabs(a.g - b.g) + std::fabs(a.b - b.b) > 0.06f;
}

int CountDiffering(const std::vector<Color>& a, const std::vector<Color>& b) {
    int n = 0;
    for (size_t i = 0; i < a.size() && i < b.size(); ++i) n += Differs(a[i], b[i]);
    return n;
}

TEST(GalleryTest, LoadsQuietlyAndEveryPartPaintsWhereTheLayoutPutsIt) {
    constexpr int W = 640, H = 360;
    Gallery full(W, H, 50);  // long enough for the fountain to rise
    ASSERT_TRUE(full.loaded);
    for (const std::string& line : full.complaints) ADD_FAILURE() << "logged: " << line;
    full.Freeze();
    std::vector<Color> reference = full.Frame();
    ASSERT_EQ(reference.size(), static_cast<size_t>(W) * H);
    ASSERT_EQ(CountDiffering(full.Frame(), reference), 0) << "the frozen gallery still moves";

    // Each part, hidden on its own, must take away pixels in its box and (almost) nowhere else. The
    // boxes are the design's: world parts in metres, interface parts in layout pixels.
    struct Part {
        const char* name;
        Box box;
        int minChanged;  // window pixels, at 640×360
    };
    const std::vector<Part> parts = {
        {"Sun", full.World(0.1f, 0.5f, 4.1f, 4.5f), 300},
        {"Far hills", full.World(-9.6f, -5.4f, 9.6f, 1.2f), 3000},
        {"Ground", full.World(-9.6f, -5.4f, 9.6f, -2.9f), 3000},
        {"Rock ledge", full.World(-9.7f, -5.4f, -5.8f, -1.6f), 800},
        {"Crate A", full.World(-9.3f, -1.9f, -8.0f, -0.6f), 60},
        {"Sign", full.World(-7.7f, -2.3f, -6.3f, 0.2f), 300},
        {"Ramp", full.World(-5.7f, -3.8f, -2.6f, -1.6f), 150},
        {"Star", full.World(-5.1f, -1.0f, -2.9f, 1.2f), 60},
        {"Rider", full.World(-2.6f, -3.6f, 0.6f, -0.4f), 400},
        {"Coin 2", full.World(-1.3f, 0.5f, -0.5f, 1.4f), 10},
        {"Kerb", full.World(0.9f, -3.6f, 3.9f, -2.9f), 30},
        {"Finish gate", full.World(1.2f, -3.5f, 3.6f, 0.1f), 150},
        {"Fountain", full.World(1.4f, -3.6f, 3.4f, -1.2f), 40},
        {"Title", full.Interface(10, 10, 720, 240), 2000},
        {"Coins", full.Interface(380, 20, 20, 150, true), 500},
        {"Pause", full.Interface(590, 20, 460, 150, true), 150},
        {"Canvas/Stage/Call-out", full.Interface(200, 200, 1180, 340), 500},
        {"Canvas/Stage/Score", full.Interface(300, 300, 1080, 420), 200},
        {"Garage", full.Interface(600, 120, 10, 1080, true), 8000},
        {"Canvas/Garage/Preview/Skeleton", full.Interface(580, 230, 40, 520, true), 400},
        {"Canvas/Garage/Progress/Fill", full.Interface(580, 630, 40, 700, true), 300},
        {"Canvas/Garage/Gift/Ring/Sweep", full.Interface(580, 690, 420, 820, true), 100},
        {"Canvas/Garage/Name field", full.Interface(580, 810, 40, 900, true), 300},
        {"Canvas/Garage/Ride", full.Interface(590, 900, 260, 1080, true), 500},
    };
    for (const Part& part : parts) {
        Object* object = full.scene->Find(part.name);
        ASSERT_NE(object, nullptr) << part.name;
        object->SetActive(false);
        const std::vector<Color> pixels = full.Frame();
        object->SetActive(true);
        int inside = 0, outside = 0;
        for (int y = 0; y < H; ++y)
            for (int x = 0; x < W; ++x) {
                size_t i = static_cast<size_t>(y) * W + x;
                if (!Differs(pixels[i], reference[i])) continue;
                (part.box.Contains(x, y) ? inside : outside)++;
            }
        EXPECT_GE(inside, part.minChanged) << part.name << " does not paint in its box";
        EXPECT_LE(outside, inside / 50) << part.name << " paints outside its box";
        reference = full.Frame();  // a part shown again may restart (the fountain starts empty)
    }
}

TEST(GalleryTest, InterfacePanelsStayApartOnWideAndSquareWindows) {
    const char* panels[] = {
        "Title", "Pause", "Settings", "Coins", "Canvas/Stage/Call-out", "Canvas/Stage/Score", "Garage"};
    for (auto [w, h] : {std::pair{1920, 1080}, std::pair{1024, 768}, std::pair{2560, 1080}}) {
        Gallery gallery(w, h, 2);
        ASSERT_TRUE(gallery.loaded);
        const UiBox canvas = Canvas::WindowFrame().box();
        std::vector<UiBox> boxes;
        for (const char* name : panels) {
            Object* o = gallery.scene->Find(name);
            ASSERT_NE(o, nullptr) << name;
            UiBox b = o->GetComponent<Rect>()->CanvasBox();
            EXPECT_TRUE(b.x >= 0 && b.y >= 0 && b.x + b.w <= canvas.w && b.y + b.h <= canvas.h)
                << name << " leaves the " << w << "x" << h << " window";
            boxes.push_back(b);
        }
        for (size_t i = 0; i < boxes.size(); ++i)
            for (size_t j = i + 1; j < boxes.size(); ++j) {
                const UiBox &a = boxes[i], &b = boxes[j];
                bool apart = a.x + a.w <= b.x || b.x + b.w <= a.x || a.y + a.h <= b.y || b.y + b.h <= a.y;
                EXPECT_TRUE(apart) << panels[i] << " overlaps " << panels[j] << " at " << w << "x" << h;
            }
    }
}

}  // namespace
}  // namespace qv
