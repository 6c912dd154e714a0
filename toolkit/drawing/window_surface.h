// WindowSurface: the view window as the graphics device sees it: the picture the shell's view
// shows, and the word that part of it changed. The shell's view implements it over its widget;
// ImageWindowSurface is a window of its own picture, for programs that draw without a screen
// (screenshots, modtool) and for tests.
#pragma once

#include <QImage>
#include <QRect>
#include <QSize>

namespace kel {

class WindowSurface {
public:
    virtual ~WindowSurface() = default;
    // The window's picture; null while the window has none.
    virtual QImage* Image() = 0;
    // The area of the picture was drawn; the view repaints it.
    virtual void Changed(const QRect& area) = 0;
};

class ImageWindowSurface final : public WindowSurface {
public:
    explicit ImageWindowSurface(QSize size);

    QImage* Image() override { return available_ ? &image_ : nullptr; }
    void Changed(const QRect& area) override { changed_ |= area; }

    // Everything drawn since the last ClearChanged, as one rectangle.
    QRect ChangedArea() const { return changed_; }
    void ClearChanged() { changed_ = QRect(); }
    // A window without a picture, as a window whose device context cannot be had.
    void SetAvailable(bool available) { available_ = available; }
    const QImage& Picture() const { return image_; }

private:
    QImage image_;
    QRect changed_;
    bool available_ = true;
};

}  // namespace kel
