// Frame cost of the interface animation pieces: many tweens, many animators with transform and
// reflected-field tracks, and spline sampling as the saws and platforms do it.
#include <benchmark/benchmark.h>

#include "engine/anim/animator.h"
#include "engine/anim/bezier_spline.h"
#include "engine/anim/tween_effects.h"
#include "engine/anim/tweens.h"
#include "engine/component_registry.h"
#include "engine/engine.h"
#include "engine/object.h"

namespace qv {
namespace {

// Gives the animator fields to drive by name. The names registered in Reflect are the ones the
// track paths in AnimatorsPerFrame spell out, so a rename here has to be made there too.
struct BenchImage : Component {
    float fillAmount = 0.0f;
    Color color = Color::White();
    static void Reflect(Fields<BenchImage>& f) {
        f.Field("fillAmount", &BenchImage::fillAmount);
        f.Field("color", &BenchImage::color);
    }
};

void TweensPerFrame(benchmark::State& state) {
    Engine engine;
    Scene& scene = engine.CreateScene("Home");
    Tweens& tweens = Tweens::Of(engine);
    const int count = static_cast<int>(state.range(0));
    for (int i = 0; i < count; ++i) {
        Object* o = scene.CreateObject("button");
        tweens.Play(Pulse(*o));
        // Endless loops keep this tween running for however many iterations are timed; a single 2
        // s pass would be over after about 80 steps of 0.025 s.
        tweens.Play(
            Tween::LocalMove(*o, Vec3{5, 0, 0}, 2.0f).SetLoops(Tween::INFINITE_LOOPS, LoopType::Yoyo));
    }
    for (auto _ : state) tweens.Advance(0.025f, 0.025f);
    // Two tweens were started per object, so Arg(100) counts 200 items per iteration.
    state.SetItemsProcessed(state.iterations() * count * 2);
}
BENCHMARK(TweensPerFrame)->Arg(100)->Arg(1000);

void AnimatorsPerFrame(benchmark::State& state) {
    auto& registry = ComponentRegistry::Global();
    // The registry is global and the library calls this function more than once, so each name is
    // registered only when it is absent.
    if (!registry.Find("Animator")) RegisterEngineComponents(registry);
    if (!registry.Find("BenchImage")) registry.Add<BenchImage>("BenchImage");
    Engine engine;
    Scene& scene = engine.CreateScene("Home");
    AnimatorController c;
    AnimationClip clip;
    clip.name = "Show";
    clip.loop = true;
    // Five tracks on the child named "Image": three move its transform, two reach BenchImage's
    // fields. The clip loops, so they stay at work throughout the run.
    for (const char* property :
         {"position.x", "scale.x", "rotation.z", "BenchImage.fillAmount", "BenchImage.color.a"})
        clip.tracks.push_back({"Image", property, AnimationCurve::EaseInOut(0.0f, 0.0f, 1.0f, 1.0f)});
    clip.events.push_back({0.5f, "Half"});
    c.clips.push_back(clip);
    c.states.push_back({"Show", "Show", 1.0f});
    const int count = static_cast<int>(state.range(0));
    for (int i = 0; i < count; ++i) {
        Object* root = scene.CreateObject("panel");
        Object* image = scene.CreateObject("Image", root);
        image->AddComponent<BenchImage>();
        Animator* a = root->AddComponent<Animator>();
        a->SetController(c);
        a->AddEventListener("Half", [] {});
    }
    // Times a whole engine frame, not the animators alone. An item is one animator with its five
    // tracks.
    for (auto _ : state) engine.Frame(0.025f);
    state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(AnimatorsPerFrame)->Arg(10)->Arg(100);

void SplinePoints(benchmark::State& state) {
    Engine engine;
    Scene& scene = engine.CreateScene("Home");
    auto* spline = scene.CreateObject("track")->AddComponent<BezierSpline>();
    for (int i = 0; i < 31; ++i) spline->points.push_back({static_cast<float>(i), static_cast<float>(i % 3)});
    float t = 0.0f;
    for (auto _ : state) {
        // DoNotOptimize keeps the compiler from dropping a sample whose result is otherwise
        // unused.
        benchmark::DoNotOptimize(spline->GetPoint(t));
        t += 0.001f;
        // Steps of 0.001 sweep the spline in about a thousand samples before starting over, so the
        // time averages over its whole length, not one spot.
        if (t > 1.0f) t = 0.0f;
    }
}
BENCHMARK(SplinePoints);

}  // namespace
}  // namespace qv

BENCHMARK_MAIN();
