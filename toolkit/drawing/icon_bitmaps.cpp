#include "toolkit/drawing/icon_bitmaps.h"

#include <QFile>
#include <QString>
#include <array>

namespace kel {
namespace {

constexpr int kBaseDpi = 96;

struct IconIds {
    int normal;  // 0 = nothing drawn
    int high;    // the id above 96 dpi; 0 = the normal one (with its higher-dpi picture)
};

// Icon kind -> bitmap id: the inline icons of the text (note, link, Strong's and so on), the
// control icons under a picture (pan, enlarge, reduce), and the seven with an id of their own for
// screens above 96 dpi.
constexpr std::array<IconIds, kIconKinds> kIconIds = {{
    {3122, 0}, {3123, 0}, {0, 0},       {0, 0},       {3124, 0},    {3125, 0},    {3127, 0},
    {3126, 0}, {3128, 0}, {3129, 0},    {3134, 0},    {3135, 0},    {3132, 0},    {3133, 0},
    {3130, 0}, {3131, 0}, {3136, 0},    {3137, 0},    {3138, 0},    {7883, 0},    {7885, 0},
    {7886, 0}, {7887, 0}, {8014, 0},    {8015, 0},    {7907, 7920}, {7908, 7922}, {7909, 7921},
    {7910, 7918}, {7911, 7919}, {7948, 7949}, {8017, 8018},
}};

QString ResourcePath(int id, bool high) {
    return QStringLiteral(":/kel/icons/%1%2.png").arg(id).arg(high ? "@2x" : "");
}

}  // namespace

int IconBitmapId(int kind, int dpi) {
    if (kind < 0 || kind >= kIconKinds) {
        return 0;
    }
    const IconIds& ids = kIconIds[static_cast<std::size_t>(kind)];
    return dpi > kBaseDpi && ids.high != 0 ? ids.high : ids.normal;
}

QImage LoadBitmapResource(int id, int dpi) {
    if (id <= 0) {
        return {};
    }
    if (dpi > kBaseDpi && QFile::exists(ResourcePath(id, true))) {
        return QImage(ResourcePath(id, true));
    }
    return QImage(ResourcePath(id, false));
}

}  // namespace kel
