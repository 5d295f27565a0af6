#include "game/gameStickman/rules/board.h"

#include <algorithm>

#include <fmt/core.h>

namespace kingdom {
namespace {

/// The neighbour's offset, in the order of `kLineSides`.
constexpr MapPos kLineSidePosAdd[] = {{-1, 0}, {0, 1}, {1, 0}, {0, -1}};

std::size_t slotOf(LineSide side) {
    return static_cast<std::size_t>(side) - 1;
}

}  // namespace

std::string changeTabPosToStrPos(MapPos pos) {
    return fmt::format("{}_{}", pos.x, pos.y);
}

LineData getAdjoinLine_NoCheck(LineData line) {
    const std::size_t slot = slotOf(line.lineSide);
    const MapPos offset = kLineSidePosAdd[slot];
    return {{line.pos.x + offset.x, line.pos.y + offset.y}, kLineSides[(slot + 2) % kLineSides.size()]};
}

StickmanBoard::StickmanBoard(const MapData& map) {
    if (findMapFault(map)) return;
    mapRows_ = static_cast<int>(map.size());
    mapCols_ = static_cast<int>(map.front().size());
    for (int y = 1; y <= mapRows_; ++y) {
        for (int x = 1; x <= mapCols_; ++x) {
            MapBoxData box{.pos = {x, y}, .data = map[mapRows_ - y][x - 1]};
            box.canWalk = box.data.type == MapBoxType::Role;
            box.thingGet = box.canWalk || box.data.type == MapBoxType::Empty;
            for (LineSide side : kLineSides) {
                if (getAdjoinLine({box.pos, side})) box.arrValueLine[slotOf(side)] = LineDelType::CanDel;
            }
            boxes_.push_back(box);
        }
    }
}

bool StickmanBoard::contains(MapPos pos) const {
    return pos.x >= 1 && pos.x <= mapCols_ && pos.y >= 1 && pos.y <= mapRows_;
}

std::size_t StickmanBoard::indexOf(MapPos pos) const {
    return static_cast<std::size_t>((pos.y - 1) * mapCols_ + pos.x - 1);
}

const MapBoxData* StickmanBoard::boxAt(MapPos pos) const {
    return contains(pos) ? &boxes_[indexOf(pos)] : nullptr;
}

LineDelType StickmanBoard::stateOf(LineData line) const {
    const MapBoxData* box = boxAt(line.pos);
    return box ? box->arrValueLine[slotOf(line.lineSide)] : LineDelType::CanNotDel;
}

std::optional<LineData> StickmanBoard::getAdjoinLine(LineData line) const {
    const LineData twin = getAdjoinLine_NoCheck(line);
    if (!contains(twin.pos)) return std::nullopt;
    return twin;
}

bool StickmanBoard::canDelLine(LineData line) const {
    return stateOf(line) == LineDelType::CanDel && boxAt(line.pos)->canWalk;
}

std::vector<LineData> StickmanBoard::getCanDelLines() const {
    std::vector<LineData> lines;
    for (const MapBoxData& box : boxes_) {
        for (LineSide side : kLineSides) {
            if (canDelLine({box.pos, side})) lines.push_back({box.pos, side});
        }
    }
    return lines;
}

LineLook StickmanBoard::lookOf(LineData line) const {
    if (stateOf(line) == LineDelType::HadDeled) return LineLook::Hidden;
    return canDelLine(line) || canDelLine(getAdjoinLine_NoCheck(line)) ? LineLook::Dashed : LineLook::Solid;
}

void StickmanBoard::delLine(LineData line) {
    if (!canDelLine(line)) return;
    for (const LineData& side : {line, getAdjoinLine_NoCheck(line)}) {
        MapBoxData& box = boxes_[indexOf(side.pos)];
        box.arrValueLine[slotOf(side.lineSide)] = LineDelType::HadDeled;
        box.canWalk = true;
    }
}

bool StickmanBoard::checkBoxHaveThing(MapPos pos) const {
    return contains(pos) && !boxAt(pos)->thingGet;
}

void StickmanBoard::setBoxThingGet(MapPos pos) {
    if (contains(pos)) boxes_[indexOf(pos)].thingGet = true;
}

std::vector<WalkStep> StickmanBoard::findPath(MapPos from, MapPos to) const {
    if (!contains(from) || !contains(to)) return {};

    // Breadth first; a box keeps the step by which it was first reached.
    std::vector<std::optional<WalkStep>> reachedBy(boxes_.size());
    std::vector<MapPos> queue{from};
    for (std::size_t head = 0; head < queue.size() && queue[head] != to; ++head) {
        const MapPos pos = queue[head];
        for (LineSide side : kLineSides) {
            if (stateOf({pos, side}) != LineDelType::HadDeled) continue;
            const MapPos next = getAdjoinLine_NoCheck({pos, side}).pos;
            if (next == from || reachedBy[indexOf(next)]) continue;
            reachedBy[indexOf(next)] = WalkStep{pos, next, side};
            queue.push_back(next);
        }
    }

    std::vector<WalkStep> path;
    for (auto step = reachedBy[indexOf(to)]; step; step = reachedBy[indexOf(step->posNow)]) path.push_back(*step);
    std::reverse(path.begin(), path.end());
    return path;
}

}  // namespace kingdom
