#include "toolkit/qt/screen_pick/window_pixels.h"

#include <bit>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <optional>

namespace kivo::toolkit::detail {
namespace {

struct FreeReply {
    void operator()(void* reply) const { std::free(reply); }
};
template <class Reply>
using ReplyPtr = std::unique_ptr<Reply, FreeReply>;

const xcb_visualtype_t* FindVisual(const xcb_setup_t* setup, xcb_visualid_t id) {
    for (auto roots = xcb_setup_roots_iterator(setup); roots.rem != 0; xcb_screen_next(&roots)) {
        for (auto depths = xcb_screen_allowed_depths_iterator(roots.data); depths.rem != 0;
             xcb_depth_next(&depths)) {
            for (auto visuals = xcb_depth_visuals_iterator(depths.data); visuals.rem != 0;
                 xcb_visualtype_next(&visuals)) {
                if (visuals.data->visual_id == id) {
                    return visuals.data;
                }
            }
        }
    }
    return nullptr;
}

std::optional<xcb_format_t> FormatOf(const xcb_setup_t* setup, std::uint8_t depth) {
    for (auto formats = xcb_setup_pixmap_formats_iterator(setup); formats.rem != 0;
         xcb_format_next(&formats)) {
        if (formats.data->depth == depth) {
            return *formats.data;
        }
    }
    return std::nullopt;
}

// One channel of a true-colour pixel, scaled to 0..255.
int Channel(std::uint32_t pixel, std::uint32_t mask) {
    if (mask == 0) {
        return 0;
    }
    const std::uint32_t value = (pixel & mask) >> std::countr_zero(mask);
    const std::uint32_t top = mask >> std::countr_zero(mask);
    return static_cast<int>((value * 255 + top / 2) / top);
}

}  // namespace

QImage WindowPixels(xcb_connection_t* connection, xcb_window_t window, QRect area) {
    if (connection == nullptr || window == XCB_NONE || area.isEmpty()) {
        return {};
    }
    const xcb_get_image_cookie_t cookie = xcb_get_image(
        connection, XCB_IMAGE_FORMAT_Z_PIXMAP, window, static_cast<std::int16_t>(area.x()),
        static_cast<std::int16_t>(area.y()), static_cast<std::uint16_t>(area.width()),
        static_cast<std::uint16_t>(area.height()), ~0u);
    xcb_generic_error_t* error = nullptr;
    const ReplyPtr<xcb_get_image_reply_t> reply(xcb_get_image_reply(connection, cookie, &error));
    std::free(error);
    const xcb_setup_t* setup = xcb_get_setup(connection);
    if (!reply || setup == nullptr) {
        return {};
    }
    const xcb_visualtype_t* visual = FindVisual(setup, reply->visual);
    const std::optional<xcb_format_t> format = FormatOf(setup, reply->depth);
    if (visual == nullptr || visual->_class != XCB_VISUAL_CLASS_TRUE_COLOR || !format ||
        format->bits_per_pixel != 32) {
        return {};
    }
    const std::size_t stride = static_cast<std::size_t>(area.width()) * 4;
    const std::size_t size = stride * static_cast<std::size_t>(area.height());
    if (static_cast<std::size_t>(xcb_get_image_data_length(reply.get())) < size) {
        return {};
    }
    const std::uint8_t* data = xcb_get_image_data(reply.get());
    const bool most_significant_first = setup->image_byte_order == XCB_IMAGE_ORDER_MSB_FIRST;
    QImage image(area.size(), QImage::Format_RGB32);
    for (int row = 0; row < area.height(); ++row) {
        const std::uint8_t* line = data + stride * static_cast<std::size_t>(row);
        for (int column = 0; column < area.width(); ++column) {
            const std::uint8_t* bytes = line + 4 * static_cast<std::size_t>(column);
            const std::uint32_t pixel =
                most_significant_first
                    ? (std::uint32_t{bytes[0]} << 24 | std::uint32_t{bytes[1]} << 16 |
                       std::uint32_t{bytes[2]} << 8 | bytes[3])
                    : (std::uint32_t{bytes[3]} << 24 | std::uint32_t{bytes[2]} << 16 |
                       std::uint32_t{bytes[1]} << 8 | bytes[0]);
            image.setPixel(
                column, row,
                qRgb(Channel(pixel, visual->red_mask), Channel(pixel, visual->green_mask),
                     Channel(pixel, visual->blue_mask)));
        }
    }
    return image;
}

xcb_window_t TopLevelOf(xcb_connection_t* connection, xcb_window_t window) {
    if (connection == nullptr) {
        return XCB_NONE;
    }
    // A window manager puts a window into a frame, and some into a frame inside a frame.
    for (int depth = 0; depth < 16 && window != XCB_NONE; ++depth) {
        const ReplyPtr<xcb_query_tree_reply_t> tree(
            xcb_query_tree_reply(connection, xcb_query_tree(connection, window), nullptr));
        if (!tree) {
            return XCB_NONE;
        }
        if (tree->parent == tree->root) {
            return window;
        }
        window = tree->parent;
    }
    return XCB_NONE;
}

}  // namespace kivo::toolkit::detail
