// modtool map FILE [--view LAT,LON,WIDTH_MILES] [--size WxH] [--dpi 96|192] OUT.png
//     [--find NAME]
//     draws one view of a map module to a PNG of W x H pixels (240 x 320 by default; the map's
//     screen rectangle 0, 0, H - 1, W - 1) with the default map settings of a colour display.
//     --view centres the view on the position (decimal degrees) and makes it WIDTH_MILES wide
//     with the screen's proportions; without it the whole map shows. With --find it prints
//     "N matches" and "found NAME" (the name as the search gives it) or "not found", and draws
//     the view the search goes to. Then one line "place NAME" for each place whose marker is
//     drawn, in drawing order, and "width TEXT" with the caption's width text. --dpi 192 draws
//     the labels twice as large, as a high-resolution screen does.
#include <QImage>
#include <QString>
#include <charconv>
#include <cmath>
#include <iostream>
#include <optional>
#include <string>
#include <vector>

#include "core/maps/device_map_host.h"
#include "core/maps/map_view.h"
#include "platform/system_info.h"
#include "store/module_document.h"
#include "toolkit/drawing/graphics_device.h"
#include "tools/modtool/drawing.h"
#include "tools/modtool/modtool.h"

namespace kel::modtool {
namespace {

// The most pixels either way.
constexpr int kMaxSide = 4000;
// Miles in a kilometre.
constexpr double kMilesPerKm = 0.621371;

struct ViewArgs {
    double latitude = 0;
    double longitude = 0;
    double miles = 0;
};

std::optional<double> Decimal(const std::string& text) {
    double value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || end != text.data() + text.size() || !std::isfinite(value)) {
        return std::nullopt;
    }
    return value;
}

std::optional<ViewArgs> ParseView(const std::string& text) {
    std::vector<std::string> parts;
    std::size_t at = 0;
    for (std::size_t comma; (comma = text.find(',', at)) != std::string::npos; at = comma + 1) {
        parts.push_back(text.substr(at, comma - at));
    }
    parts.push_back(text.substr(at));
    if (parts.size() != 3) {
        return std::nullopt;
    }
    const auto lat = Decimal(parts[0]);
    const auto lon = Decimal(parts[1]);
    const auto miles = Decimal(parts[2]);
    if (!lat || !lon || !miles || *miles <= 0 || std::fabs(*lat) > 90 || std::fabs(*lon) > 180) {
        return std::nullopt;
    }
    return ViewArgs{*lat, *lon, *miles};
}

// 16.16 degrees as the map view takes them.
MapDegrees ToDegrees(double degrees) {
    return MapDegrees::FromFixed(static_cast<std::int32_t>(std::lround(degrees * 65536.0)));
}

int RunMap(Args args, ToolServices& services) {
    std::vector<std::string> plain;
    std::optional<ViewArgs> view;
    std::optional<std::string> find;
    int width = 240;
    int height = 320;
    int dpi = 96;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        if (arg != "--view" && arg != "--size" && arg != "--find" && arg != "--dpi") {
            plain.push_back(arg);
            continue;
        }
        if (i + 1 >= args.size()) {
            return Fail(arg + " needs a value");
        }
        const std::string& value = args[++i];
        if (arg == "--view") {
            view = ParseView(value);
            if (!view) {
                return Fail("--view takes LATITUDE,LONGITUDE,WIDTH_MILES");
            }
        } else if (arg == "--size") {
            const std::size_t x = value.find('x');
            const auto w = x != std::string::npos ? WholeNumber(value.substr(0, x), kMaxSide)
                                                  : std::nullopt;
            const auto h = x != std::string::npos ? WholeNumber(value.substr(x + 1), kMaxSide)
                                                  : std::nullopt;
            if (!w || !h || *w < 16 || *h < 16) {
                return Fail("--size takes WxH, each 16 to 4000");
            }
            width = static_cast<int>(*w);
            height = static_cast<int>(*h);
        } else if (arg == "--dpi") {
            const auto d = ParseDpi(value);
            if (!d) {
                return 1;
            }
            dpi = *d;
        } else {
            find = value;
        }
    }
    if (plain.size() != 2) {
        return Fail("map takes FILE [--view LAT,LON,WIDTH_MILES] [--size WxH] [--dpi 96|192] "
                    "OUT.png [--find NAME]");
    }
    const DrawingApplication application(dpi);
    platform::SetScreenBitsPerPixel(16);

    ModuleDocument doc(services.Document());
    if (!doc.Open(DevicePathOf(plain[0])) || !doc.IsMapModule()) {
        return Fail("cannot open " + plain[0] + " as a map module");
    }
    DeviceMapHost host(services.Document().reporter, width, height, dpi);
    if (!host.Start()) {
        return Fail("cannot make the graphics device");
    }
    MapView map(host);
    map.SetScreenRect(0, 0, height - 1, width - 1);
    if (const int result = map.Open(&doc, true); result != 0) {
        return Fail("the map does not open (" + std::to_string(result) + ")");
    }
    if (view) {
        const MapDegrees lat = ToDegrees(view->latitude);
        const MapDegrees lon = ToDegrees(view->longitude);
        const auto at = map.GeoToWorld(lat.whole, lat.fraction, lon.whole, lon.fraction);
        if (!at) {
            return Fail("--view: the position lies outside the map");
        }
        const MapDescriptor& d = map.Module().Descriptor();
        const double kmPerUnit = (d.kmPerUnit * 65536.0 + d.kmPerUnitFraction) / 65536.0;
        const double units = kmPerUnit > 0 ? view->miles / kmPerUnit / kMilesPerKm : 0;
        const auto viewWidth = static_cast<std::int32_t>(std::lround(std::min(units, 1e6)));
        const std::int32_t viewHeight = static_cast<std::int32_t>(
            std::lround(static_cast<double>(viewWidth) * map.Screen().Height() /
                        map.Screen().Width()));
        map.SetView(at->x - viewWidth / 2, at->y - viewHeight / 2, viewHeight, viewWidth);
    }
    if (find) {
        std::uint8_t kind = 0;
        const int matches = map.FindPlace(*find, kind, false);
        std::cout << matches << " matches\n";
        if (matches > 0) {
            std::cout << "found " << Printable(map.Found().name) << '\n';
        } else {
            std::cout << "not found\n";
        }
    }
    map.SetDirty(true);
    if (const int result = map.Paint(); result != 0) {
        return Fail("the map cannot be drawn (" + std::to_string(result) + ")");
    }
    for (const std::string& place : map.LastPaint().markers) {
        std::cout << "place " << Printable(place) << '\n';
    }
    std::cout << "width " << map.FormatViewWidth() << '\n';
    const QImage* picture = host.Device()->BackBuffer();
    if (picture == nullptr || !picture->save(QString::fromStdString(plain[1]), "PNG")) {
        return Fail("cannot write " + plain[1]);
    }
    return 0;
}

const VerbRegistration kRegistration(
    {"map",
     "map FILE [--view LAT,LON,WIDTH_MILES] [--size WxH] [--dpi 96|192] OUT.png [--find NAME]",
     RunMap});

}  // namespace
}  // namespace kel::modtool
