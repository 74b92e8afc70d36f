// One full redraw of a document window's 1920 × 1080 viewport over a 6000 × 4000 picture, for
// the base module and Sharpness at their defaults (divider in the middle, with line and labels):
// "Frame" is the module's work alone, "Screen" only putting the finished frame into the
// window's backing store, "Redraw" both as the viewport paints them, scrolled one step each
// time.
#include <benchmark/benchmark.h>

#include <QGuiApplication>
#include <QImage>
#include <QPainter>

#include <memory>
#include <string>

#include "bench/BenchPictures.h"
#include "document/BitmapView.h"
#include "engine/CompactBitmap.h"
#include "engine/HeadlessContext.h"
#include "engine/Module.h"
#include "engine/ModuleRegistry.h"
#include "platform/gui/QPainterGraphics.h"

namespace {

constexpr int W = 1920, H = 1080;

struct Window {
    explicit Window(const std::string& tool)
        : module(tool == "Module" ? std::make_unique<Module>() : ModuleRegistry::makeModule(tool)),
          backing(W, H, QImage::Format_ARGB32_Premultiplied) {
        context.setBitmap(photo()->copy());
        context.setModule(module.get());
        context.setDivider(1, 0, W / 2);
        module->inspectorDidChangeTo(nullptr, nullptr);
        BitmapView::drawThroughModule(*module, visible, 1);  // the stores exist from here on
    }
    ~Window() { module->moduleWillDeactivate(); }

    void scroll() { visible.origin.x = visible.origin.x == 0 ? 16 : 0; }
    // What the viewport's paint does: the frame, drawn into the backing store.
    void paint(bool withFrame) {
        QPainter painter(&backing);
        QPainterGraphics graphics(painter, H);
        graphics.translate(-visible.x(), -visible.y());
        Graphics::Focus focus(graphics);
        if (withFrame)
            BitmapView::drawThroughModule(*module, visible, 1);
        else
            module->destination()->draw();
    }

    HeadlessContext context;
    std::unique_ptr<Module> module;
    QImage backing;
    Rect visible{0, 0, W, H};
};

void frame(benchmark::State& state, const std::string& tool) {
    Window window(tool);
    for (auto _ : state) {
        window.scroll();
        BitmapView::drawThroughModule(*window.module, window.visible, 1);
        benchmark::DoNotOptimize(window.module->destination()->bitmapData());
    }
}

void screen(benchmark::State& state, const std::string& tool) {
    Window window(tool);
    for (auto _ : state) {
        window.paint(false);
        benchmark::DoNotOptimize(window.backing.constBits());
    }
}

void redraw(benchmark::State& state, const std::string& tool) {
    Window window(tool);
    for (auto _ : state) {
        window.scroll();
        window.paint(true);
        benchmark::DoNotOptimize(window.backing.constBits());
    }
}

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication application(argc, argv);
    for (const std::string tool : {"Module", "Sharpness"}) {
        benchmark::RegisterBenchmark(("Frame/" + tool).c_str(), [tool](benchmark::State& s) { frame(s, tool); })
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark(("Screen/" + tool).c_str(), [tool](benchmark::State& s) { screen(s, tool); })
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark(("Redraw/" + tool).c_str(), [tool](benchmark::State& s) { redraw(s, tool); })
            ->Unit(benchmark::kMillisecond);
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
