// CPictureEx: a picture control that shows a still picture through the
// system's OLE picture loader and plays a multi-frame GIF once, frame by
// frame, on an animation thread of its own. The control draws into an
// off-screen image that its paint copies to the window.
//
// Lifetime: the object takes over a static control (Attach) and must outlive
// it or be destroyed first; the animation thread shares only the image and
// the decoded frames with the control, held jointly, so a thread that is
// slow to stop never touches freed memory. The thread reaches the window only
// by posted messages.
#pragma once
#include "setup/base/unique_handle.h"
#include "setup/pages/ole_picture.h"

#include <cstddef>
#include <memory>
#include <string>

namespace qx {

class CPictureEx {
public:
    CPictureEx();
    ~CPictureEx();
    CPictureEx(const CPictureEx&) = delete;
    CPictureEx& operator=(const CPictureEx&) = delete;

    // Takes over painting of the static control; false when it is not a window.
    bool Attach(HWND control);
    HWND Control() const { return control_; }

    // Reads the whole file (at most kMaxPictureFileBytes) and loads it.
    bool Load(const std::string& path);
    // A GIF is read by the program's own reader (size from its logical
    // screen); anything else goes to the system's loader. Succeeds when the
    // picture is sound and the control, resized to the picture, has its
    // off-screen image.
    bool Load(const void* data, std::size_t size);
    SIZE GetSize() const { return SIZE{width_, height_}; }
    // Shows the picture; a GIF of several frames starts its animation.
    bool Draw();
    // Ends a running animation; the frame shown stays.
    void Stop();
    // Stops and frees everything.
    void UnLoad();

    bool IsGif() const { return isGif_; }
    // Frames the animation plays (0 for a still picture).
    int FrameCount() const;
    // The frame the animation showed last (-1 before the first).
    int ShownFrame() const;
    bool Animating() const;

private:
    struct Image;
    static LRESULT CALLBACK ControlProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp);
    static DWORD WINAPI AnimationThread(void* parameter);
    bool Prepare();
    void RenderStill();
    void Paint(HWND hwnd);
    void Detach();

    HWND control_ = nullptr;
    WNDPROC previousProc_ = nullptr;
    std::shared_ptr<Image> image_;
    pages::OlePicture still_;
    unique_kernel_handle thread_;
    int width_ = 0, height_ = 0;
    bool isGif_ = false;
};

}  // namespace qx
