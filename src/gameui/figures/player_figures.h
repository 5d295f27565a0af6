#pragma once

#include <memory>
#include <optional>
#include <string>

#include "engine/scene/node.h"
#include "gameui/figures/path_pattern.h"
#include "protocol/codec.h"

/// The figure of a player, as a skeleton where there is one and else composed of pictures, and those of children.
namespace kingdom::UICommon {

/// What of a player decides the figure.
struct PlayerLook {
    double sex = 1;       ///< 2 is a woman, anything else a man
    double job = 1;       ///< the appearance, 1 to 17
    double level = 1;     ///< chooses the robes,
    double chenghao = 0;  ///< unless a title does
    double headType = 0;  ///< a head chosen instead of the player's own: 1 hero, 2 wife, 3 hero skin, 4 wife skin
    double headId = 0;
};

/// The fields of a look as JSON, for a caller that gives only those.
std::string lookToJson(const PlayerLook& look);

/// An argument that takes any record with the fields of `PlayerLook`, such as the player's own or another's card, or
/// a pointer to one. With null, the operation does nothing. It lasts no longer than the call that it is given to.
struct PlayerRecord {
    PlayerRecord(std::nullptr_t) {}
    template <class Record, class = decltype(Record::chenghao)>
    PlayerRecord(const Record& record)
        : look(lookOf(record)),
          record_(&record),
          toJson_([](const void* given) { return jsonOf(*static_cast<const Record*>(given)); }) {}
    template <class Record>
    PlayerRecord(const Record* record) : PlayerRecord(record ? PlayerRecord(*record) : PlayerRecord(nullptr)) {}

    /// The whole record as the caller gave it, for a note of what could not be shown; "{}" for null.
    std::string json() const { return toJson_ ? toJson_(record_) : "{}"; }

    std::optional<PlayerLook> look;

private:
    template <class Record>
    static PlayerLook lookOf(const Record& record) {
        return {record.sex, record.job, record.level, record.chenghao, record.headType, record.headId};
    }
    template <class Record>
    static std::string jsonOf(const Record& record) {
        if constexpr (requires { Record::kType; }) {
            return toJson(record);
        } else {
            return lookToJson(lookOf(record));
        }
    }

    const void* record_ = nullptr;
    std::string (*toJson_)(const void* record) = nullptr;
};

/// Attached to every figure made here. The pieces are those of a composite, from back to front.
struct RolePieces {
    Weak<Node> clothes;
    Weak<Node> body;
    Weak<Node> head;
    Weak<Node> miter;  ///< the helmet
    bool isAnime = false;
};

struct RolePlacement {
    float sc = 1;
    float x = 0;
    float y = 0;
};

/// The skeleton of a title, or else of a level; null when there is none.
std::unique_ptr<Node> createRoleAnime(double sex, double job = 1, double lv = 1, double ch = 0,
                                      RolePlacement pData = {});

struct RoleImage {
    std::unique_ptr<Node> figure;
    Node* head = nullptr;  ///< null for a skeleton
};

/// The whole figure when `allImg` is true, and else the bust. `isSign` dresses it for the making of a character;
/// `noAnime` passes over the skeleton. A composite without clothes or head is noted in `Config().CUR_ERROR`.
RoleImage getRoleImgOld(const PlayerRecord& obj, std::optional<bool> allImg = std::nullopt, bool isSign = false,
                        bool noAnime = false);
/// With `isLight`, the highest titles glow.
std::unique_ptr<Node> getRoleImg(const PlayerRecord& obj, std::optional<bool> allImg = std::nullopt,
                                 bool isSign = false, bool isLight = false, bool noAnime = false);
/// Replaces the box's children with the whole figure, and scales the box.
Node* pushCommonRole(Node* box, const PlayerRecord& info, float scale = 1, bool isSign = false, bool isLight = false,
                     bool noAnime = false);

/// The picture of the head that the player has chosen, if its file exists.
std::optional<std::string> meGetPlayerHeadPath(const PlayerRecord& userVo);

/// Replaces the holder's children with a child: a skeleton when the name contains "zisi", else a still, which
/// carries its `FigurePicture`.
Node* setZisiMinorHua(Node* img, const ArtId& val, float scale = 1);

}  // namespace kingdom::UICommon
