#pragma once

#include <optional>
#include <string>

namespace kingdom {

/// Settings of this device and build, and the client's two diagnostic texts.
struct ConfigValues {
    float LIUHAI = 0;  ///< top inset (the notch), in design points
    float LIUDI = 0;   ///< bottom inset (the home bar), in design points

    bool isShowTest = false;               ///< draws the developers' labels and colours
    bool showAd = true;                    ///< adverts may be offered
    bool littleGameLoacl = false;          ///< the mini-games of events are packaged, not downloaded
    std::string channelRes;                ///< the store's set of art; "1" holds nothing back
    std::optional<std::string> checkSkin;  ///< the set of layouts, a number as written; absent counts as "0"

    std::string HTTP_ERROR;  ///< the last failed exchange with the server, without tokens or passwords
    std::string CUR_ERROR;   ///< the last thing that could not be shown
};

/// Those of the current client.
ConfigValues& Config();

}  // namespace kingdom
