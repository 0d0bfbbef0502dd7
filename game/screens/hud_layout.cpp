#include "game/screens/hud_layout.h"

#include <algorithm>

#include "engine/object.h"
#include "engine/ui/canvas.h"
#include "game/core/ride_framing.h"

namespace qv {

void HudLayout::OnEnabled() {
    width_ = -1.0f;
    LayOut(CanvasWidth());
}

void HudLayout::Frame() {
    const float width = CanvasWidth();
    if (width != width_) LayOut(width);
}

float HudLayout::CanvasWidth() const {
    const Rect* rect = object().GetComponent<Rect>();
    const Canvas* canvas = rect ? rect->canvas() : nullptr;
    return canvas ? canvas->box().w : Canvas::REFERENCE_WIDTH;
}

void HudLayout::Remember() {
    if (remembered_) return;
    remembered_ = true;
    auto keep = [](const Ref<Rect>& r, Authored& a) {
        if (const Rect* rect = r.Get()) a = {rect->size, rect->anchoredPosition};
    };
    keep(card, card_);
    keep(hint, hint_);
    keep(flipBanner, banner_);
}

void HudLayout::Place(Rect* rect, float x, float y, Vec2 size) {
    if (!rect) return;
    // Every placed element is put by its top-left corner on the canvas: one rule for all of them.
    rect->anchorMin = rect->anchorMax = {0.0f, 0.0f};
    rect->pivot = {0.0f, 0.0f};
    rect->size = size;
    rect->anchoredPosition = {x, y};
}

void HudLayout::Fit(Rect* rect, float scale) {
    if (rect) rect->object().SetLocalScale({scale, scale, 1.0f});
}

void HudLayout::LayOut(float width) {
    Remember();
    width_ = width;
    const float height = Canvas::REFERENCE_HEIGHT;

    // --- the top bar -------------------------------------------------------------------------------------
    const Vec2 toggle = showHide ? showHide->size : Vec2{96.0f, 96.0f};
    const Vec2 round = pause ? pause->size : Vec2{124.0f, 124.0f};
    const Vec2 clock = timer ? timer->size : Vec2{380.0f, 104.0f};
    const Vec2 target = starTarget ? starTarget->size : Vec2{300.0f, 80.0f};
    const float top = 26.0f;
    Place(showHide.Get(), margin, top + (round.y - toggle.y) * 0.5f, toggle);
    Place(pause.Get(), width - margin - round.x, top, round);
    Place(playAgain.Get(), width - margin - 2.0f * round.x - gap, top, round);
    const float left = margin + toggle.x + gap;                        // first free x after the toggle
    const float right = width - margin - 2.0f * round.x - 2.0f * gap;  // last free x before play-again
    const float pair = clock.x + gap + target.x;
    float bottomOfTop = top + round.y;
    if (width / 2.0f - clock.x / 2.0f >= left && width / 2.0f + clock.x / 2.0f + gap + target.x <= right) {
        // Room for the timer in the middle and the star time beside it.
        const float x = width / 2.0f - clock.x / 2.0f;
        Place(timer.Get(), x, top, clock);
        Place(starTarget.Get(), x + clock.x + gap, top + (clock.y - target.y) * 0.5f, target);
    } else if (right - left >= pair) {
        // Between the top buttons, off the middle.
        const float x = left + (right - left - pair) / 2.0f;
        Place(timer.Get(), x, top, clock);
        Place(starTarget.Get(), x + clock.x + gap, top + (clock.y - target.y) * 0.5f, target);
    } else if (width - 2.0f * margin >= pair) {
        // A row of their own under the top buttons.
        const float x = (width - pair) / 2.0f, y = bottomOfTop + gap;
        Place(timer.Get(), x, y, clock);
        Place(starTarget.Get(), x + clock.x + gap, y + (clock.y - target.y) * 0.5f, target);
        bottomOfTop = y + clock.y;
    } else {
        // One under the other.
        const float y = bottomOfTop + gap;
        Place(timer.Get(), (width - clock.x) / 2.0f, y, clock);
        Place(starTarget.Get(), (width - target.x) / 2.0f, y + clock.y + gap, target);
        bottomOfTop = y + clock.y + gap + target.y;
    }

    // --- the driving buttons -----------------------------------------------------------------------------
    // In a row: a lean pair on the left, brake and gas on the right, the widest gap between the pairs.
    const float spacing = 1.5f * gap;
    const float inRow = (width - 2.0f * drivingMargin - 2.0f * spacing - 2.0f * gap) / 4.0f;
    float topOfDriving = height;
    if (inRow >= smallestRowButton) {
        const float s = std::min(drivingSize, inRow);
        const float y = height - drivingMargin - s;
        topOfDriving = y;
        Place(leanBack.Get(), drivingMargin, y, {s, s});
        Place(leanForward.Get(), drivingMargin + s + spacing, y, {s, s});
        Place(gas.Get(), width - drivingMargin - s, y, {s, s});
        Place(brake.Get(), width - drivingMargin - 2.0f * s - spacing, y, {s, s});
    } else {
        // Two by two: lean forward over lean back on the left, brake over gas on the right.
        const float s = std::min(drivingSize, (width - 2.0f * drivingMargin - 2.0f * margin) / 2.0f);
        const float low = height - drivingMargin - s, high = low - gap - s;
        topOfDriving = high;
        Place(leanBack.Get(), drivingMargin, low, {s, s});
        Place(leanForward.Get(), drivingMargin, high, {s, s});
        Place(gas.Get(), width - drivingMargin - s, low, {s, s});
        Place(brake.Get(), width - drivingMargin - s, high, {s, s});
    }

    // --- what shows over the ride ------------------------------------------------------------------------
    const float across = width - 2.0f * margin;
    if (Rect* r = hint.Get()) {
        const float scale = std::min(1.0f, across / hint_.size.x);
        Vec2 size = hint_.size;
        float x = (width - size.x * scale) / 2.0f, y = std::max(hint_.position.y, bottomOfTop + gap);
        // The rider at the start, where the ride's camera draws it on this shape.
        const float aspect = width / height;
        const Vec2 share = RideFraming::BikeOnPicture(aspect), bike{share.x * width, share.y * height};
        const float reach = riderReach / RideFraming::For(aspect, 1.0f).zoom;
        const bool covers = y < bike.y + reach && y + size.y * scale > bike.y - reach && x < bike.x + reach &&
                            x + size.x * scale > bike.x - reach;
        const float left = bike.x + reach + gap, right = width - margin;
        const float roomTop = bottomOfTop + gap, roomBottom = topOfDriving - gap;
        if (covers && right - left >= across / 3.0f && roomBottom - roomTop >= size.y * scale) {
            // Beside the rider, taller where there is room: the text wraps onto two or three lines.
            size = {(right - left) / scale, std::min(1.6f * hint_.size.y, (roomBottom - roomTop) / scale)};
            x = left;
            y = roomTop + (roomBottom - roomTop - size.y * scale) / 2.0f;
        }
        Place(r, x, y, size);
        Fit(r, scale);
    }
    if (Rect* r = flipBanner.Get()) {
        // Centred on its place, as the banner grows from its middle.
        // Between the top bar and the driving buttons: upright, the two of them leave little room.
        const float roomTop = bottomOfTop + gap, roomBottom = topOfDriving - gap;
        const float scale = std::max(
            0.0f, std::min({1.0f, across / banner_.size.x, (roomBottom - roomTop) / banner_.size.y}));
        const float half = banner_.size.y * scale / 2.0f;
        const float shift = std::max(0.0f, bottomOfTop + gap - hint_.position.y);
        const float centre =
            std::max(roomTop + half, std::min(banner_.position.y + shift, roomBottom - half));
        Place(r, (width - banner_.size.x * scale) / 2.0f, centre - half, banner_.size);
        Fit(r, scale);
    }
    if (Rect* r = card.Get()) {
        // Under the top bar, as big as the width allows. It shows only while the ride waits for its start,
        // so it may cover the driving buttons of an upright window.
        const float roomTop = bottomOfTop + gap, roomBottom = height - margin;
        const float scale = std::min({1.0f, across / card_.size.x, (roomBottom - roomTop) / card_.size.y});
        const float y = std::max(height / 2.0f + card_.position.y, roomTop + card_.size.y * scale / 2.0f);
        Place(r, (width - card_.size.x * scale) / 2.0f, y - card_.size.y * scale / 2.0f, card_.size);
        Fit(r, scale);
    }
}

}  // namespace qv
