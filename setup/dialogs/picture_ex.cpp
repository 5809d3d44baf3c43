/*
 * Loads a picture into an Image shared with an animation thread and shows it in a subclassed
 * static control. Attach swaps the control's window procedure and stores the object in a window
 * property. Load decodes the bytes: multi-frame GIFs go to the gif reader, other pictures to the
 * OLE loader, and one-frame GIFs to the OLE loader first. Prepare then sizes the control and fills
 * the off-screen pixels. Draw either renders a still into those pixels once, or starts a thread
 * that plays the frames and posts kFrameShown so that ControlProc invalidates and Paint copies the
 * pixels. Stop runs before the Image is released, through UnLoad and WM_DESTROY.
 */
#include "setup/dialogs/picture_ex.h"

#include "setup/base/table_limits.h"
#include "setup/dialogs/gif_playback.h"

#include <atomic>
#include <cstring>
#include <vector>

namespace qx {

namespace {

// Attach stores the object under this window property so that the static ControlProc can find it,
// and Detach removes it.
constexpr const char* kSelfProperty = "qx.CPictureEx";
// Posted by the animation thread after it drew a frame.
constexpr UINT kFrameShown = WM_APP + 0x71;
// How long Stop waits for the animation thread.
constexpr DWORD kStopWaitMs = 5000;

// A COLORREF holds 0x00BBGGRR, while the image wants 0x00RRGGBB; for example RGB(0x12,0x34,0x56)
// becomes 0x00123456.
std::uint32_t ToPixel(COLORREF c) {
    return (std::uint32_t{GetRValue(c)} << 16) | (std::uint32_t{GetGValue(c)} << 8) | GetBValue(c);
}
// Inverse of ToPixel: 0x00123456 gives back RGB(0x12,0x34,0x56), so a pixel colour can be handed
// to the OLE loader.
COLORREF ToColorref(std::uint32_t p) { return RGB((p >> 16) & 0xFF, (p >> 8) & 0xFF, p & 0xFF); }

// The negative height makes row 0 the top row, which matches the order of Image::pixels, so memcpy
// and StretchDIBits can use the vector as it is.
BITMAPINFO TopDown(int width, int height) {
    BITMAPINFO bmi = {};
    bmi.bmiHeader.biSize = sizeof bmi.bmiHeader;
    bmi.bmiHeader.biWidth = width;
    bmi.bmiHeader.biHeight = -height;
    bmi.bmiHeader.biPlanes = 1;
    bmi.bmiHeader.biBitCount = 32;
    bmi.bmiHeader.biCompression = BI_RGB;
    return bmi;
}

}  // namespace

// What the control and its animation thread share.
struct CPictureEx::Image {
    int width = 0, height = 0;
    std::vector<std::uint32_t> pixels;  // the off-screen image, 0x00RRGGBB, row by row from the top
    gif::DecodedPicture gif;            // frames of a GIF read by the program's own reader
    std::uint32_t background = 0xFFFFFF;
    // Detach clears this so that an animation thread outliving the attachment stops posting to the
    // window; it is atomic because that thread reads it.
    std::atomic<HWND> control{nullptr};
    // Nonzero asks the thread to end; Stop sets it together with the event that wakes a wait
    // already in progress.
    std::atomic<int> stop{0};
    std::atomic<int> shownFrame{-1};
    // Manual-reset, so once signalled it stays signalled for every later wait until Stop resets
    // it.
    unique_kernel_handle stopEvent;
};

namespace {

// Holds each frame for its time on a waitable timer; the stop event ends
// the wait early, and no wait lasts longer than the longest frame time.
class TimerPacer : public gif::FramePacer {
public:
    TimerPacer(std::atomic<int>& stop, std::atomic<int>& shown, std::atomic<HWND>& control, HANDLE stopEvent,
               HANDLE timer)
        : stop_(stop), shown_(shown), control_(control), stopEvent_(stopEvent), timer_(timer) {}

    // gif::PlayFrames calls this after drawing each frame. It records the frame, asks for a
    // repaint by a posted message, then blocks until the frame's time runs out or Stop signals;
    // returning false ends playback.
    bool Shown(int frame, int waitMs) override {
        shown_ = frame;
        if (HWND control = control_) PostMessageA(control, kFrameShown, 0, 0);
        LARGE_INTEGER due;
        // For example, a 100 ms frame gives a due time of -1000000; a negative value counts from
        // now.
        due.QuadPart = -10000LL * waitMs;  // relative, in 100 ns units
        SetWaitableTimer(timer_, &due, 0, nullptr, nullptr, FALSE);
        HANDLE waits[2] = {stopEvent_, timer_};
        WaitForMultipleObjects(2, waits, FALSE, kMaxGifFrameWaitMs);
        return stop_ == 0;
    }

private:
    std::atomic<int>& stop_;
    std::atomic<int>& shown_;
    std::atomic<HWND>& control_;
    HANDLE stopEvent_, timer_;
};

}  // namespace

CPictureEx::CPictureEx() = default;

// UnLoad stops the thread while the procedure still points here, then Detach puts the control's
// own procedure back.
CPictureEx::~CPictureEx() {
    UnLoad();
    Detach();
}

// Detaching first lets a second Attach move the object to another control without leaving the old
// one subclassed; the property is set before the procedure swap so ControlProc finds the object
// from the first message on.
bool CPictureEx::Attach(HWND control) {
    Detach();
    if (!IsWindow(control)) return false;
    control_ = control;
    SetPropA(control, kSelfProperty, this);
    previousProc_ = reinterpret_cast<WNDPROC>(
        SetWindowLongPtrA(control, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&CPictureEx::ControlProc)));
    return true;
}

void CPictureEx::Detach() {
    if (!control_) return;
    // The old procedure is put back only when nothing has subclassed the control since; otherwise
    // writing previousProc_ would drop the later procedure.
    if (reinterpret_cast<WNDPROC>(GetWindowLongPtrA(control_, GWLP_WNDPROC)) == &CPictureEx::ControlProc)
        SetWindowLongPtrA(control_, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(previousProc_));
    RemovePropA(control_, kSelfProperty);
    if (image_) image_->control = nullptr;
    control_ = nullptr;
}

// An empty file, one whose size cannot be read, or one over kMaxPictureFileBytes fails before any
// buffer is allocated.
bool CPictureEx::Load(const std::string& path) {
    UnLoad();
    unique_file_handle file(CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                                        FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file) return false;
    DWORD size = GetFileSize(file.get(), nullptr);
    if (size == 0 || size == INVALID_FILE_SIZE || size > kMaxPictureFileBytes) return false;
    std::vector<std::uint8_t> bytes(size);
    DWORD read = 0;
    // A short read counts as failure, so the decoder never sees a partly filled buffer.
    if (!ReadFile(file.get(), bytes.data(), size, &read, nullptr) || read != size) return false;
    return Load(bytes.data(), bytes.size());
}

bool CPictureEx::Load(const void* data, std::size_t size) {
    UnLoad();
    // A control must be attached first, because Prepare resizes it.
    if (!control_ || !data || size == 0 || size > kMaxPictureFileBytes) return false;
    auto image = std::make_shared<Image>();
    image->stopEvent.reset(CreateEventA(nullptr, TRUE, FALSE, nullptr));
    if (!image->stopEvent) return false;
    const auto* bytes = static_cast<const std::uint8_t*>(data);
    int width = 0, height = 0;
    if (gif::IsGif(bytes, size)) {
        gif::Layout layout;
        if (!gif::Usable(gif::ReadLayout(bytes, size, layout))) return false;
        // A single frame is a still picture for the system's loader, like any
        // other; the program's own decoder stands in where the loader refuses it.
        const bool still = layout.frames.size() == 1 && still_.LoadMemory(data, size);
        // A multi-frame GIF, or one frame the OLE loader refused, goes to the program's decoder.
        // When still is true, image->gif stays empty, so Draw renders it once instead of
        // animating.
        if (!still && !gif::DecodeFrames(bytes, size, layout, image->gif)) return false;
        isGif_ = true;
        width = layout.width;
        height = layout.height;
    } else {
        if (!still_.LoadMemory(data, size)) return false;
        width = still_.Width();
        height = still_.Height();
        // The OLE loader's picture is bounded to kMaxPictureSide on each side; still_ is cleared
        // so that a rejected picture does not stay loaded.
        if (width <= 0 || height <= 0 || width > kMaxPictureSide || height > kMaxPictureSide) {
            still_.Clear();
            return false;
        }
    }
    // width_ and height_ serve GetSize on the UI side; the Image's copies are what the animation
    // thread reads.
    width_ = image->width = width;
    height_ = image->height = height;
    image->control = control_;
    image_ = std::move(image);
    // image_ must be set before Prepare, which fills image_->pixels; on failure UnLoad frees it
    // and resets every field.
    if (!Prepare()) {
        UnLoad();
        return false;
    }
    return true;
}

// The control takes the picture's size where it stands, and the off-screen
// image starts in the menu colour.
bool CPictureEx::Prepare() {
    // A control that cannot be resized fails the whole Load.
    if (!SetWindowPos(control_, nullptr, 0, 0, width_, height_, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE))
        return false;
    image_->pixels.assign(static_cast<std::size_t>(width_) * height_, ToPixel(GetSysColor(COLOR_MENU)));
    // The background is passed to the still loader and to gif::PlayFrames.
    image_->background = ToPixel(GetSysColor(COLOR_BTNFACE));
    return true;
}

bool CPictureEx::Draw() {
    if (!image_) return false;
    // Only more than one decoded frame animates; a one-frame GIF held by the OLE loader has no
    // decoded frames and takes the still path.
    if (image_->gif.frames.size() > 1) {
        // An earlier animation is stopped before a new one starts drawing into the same pixels.
        Stop();
        // The thread gets its own heap-allocated shared_ptr copy, so the Image stays alive for it
        // independently of image_. The thread deletes it; this function deletes it only when the
        // thread could not be created.
        auto* shared = new std::shared_ptr<Image>(image_);
        DWORD id = 0;
        // Created suspended so that thread_ holds the handle before the thread starts running.
        HANDLE thread = CreateThread(nullptr, 0, &CPictureEx::AnimationThread, shared, CREATE_SUSPENDED, &id);
        if (!thread) {
            delete shared;
            return false;
        }
        thread_.reset(thread);
        ResumeThread(thread);
        return true;
    }
    // A still is drawn once, here; the invalidation makes the next WM_PAINT copy it to the window.
    RenderStill();
    InvalidateRect(control_, nullptr, FALSE);
    return true;
}

void CPictureEx::RenderStill() {
    Image& image = *image_;
    // Without an OLE picture, the first decoded frame, if there is one, is drawn straight into the
    // pixels.
    if (!still_.Loaded()) {
        gif::Canvas canvas(image.pixels.data(), image.width, image.height);
        if (!image.gif.frames.empty()) canvas.Draw(image.gif.frames[0]);
        return;
    }
    // The loader draws on a device context: through a bitmap whose bits are
    // the off-screen image's.
    HDC window = GetDC(control_);
    BITMAPINFO bmi = TopDown(image.width, image.height);
    void* bits = nullptr;
    unique_hbitmap dib(CreateDIBSection(window, &bmi, DIB_RGB_COLORS, &bits, nullptr, 0));
    unique_memory_dc memory(CreateCompatibleDC(window));
    // The window DC was needed only to create the compatible objects and is released at once.
    ReleaseDC(control_, window);
    if (!dib || !bits || !memory) return;
    const std::size_t bytes = image.pixels.size() * sizeof(std::uint32_t);
    // The prepared pixels are copied in first, so the loader draws over the prepared background
    // rather than over undefined bits.
    std::memcpy(bits, image.pixels.data(), bytes);
    HGDIOBJ old = SelectObject(memory.get(), dib.get());
    still_.Draw(memory.get(), 0, 0, ToColorref(image.background));
    // GDI may batch drawing; flushing makes the bits complete before they are copied back.
    GdiFlush();
    std::memcpy(image.pixels.data(), bits, bytes);
    // Restoring the DC's original bitmap lets both handles be freed normally when they go out of
    // scope.
    SelectObject(memory.get(), old);
}

// Taking ownership of Draw's shared_ptr copy keeps the Image alive until the thread returns, even
// after the control has unloaded it.
DWORD WINAPI CPictureEx::AnimationThread(void* parameter) {
    std::unique_ptr<std::shared_ptr<Image>> shared(static_cast<std::shared_ptr<Image>*>(parameter));
    Image& image = **shared;
    // If the timer cannot be made, the thread ends without drawing.
    unique_kernel_handle timer(CreateWaitableTimerA(nullptr, TRUE, nullptr));
    if (!timer) return 0;
    gif::Canvas canvas(image.pixels.data(), image.width, image.height);
    TimerPacer pacer(image.stop, image.shownFrame, image.control, image.stopEvent.get(), timer.get());
    gif::PlayFrames(image.gif, canvas, image.background, pacer);
    return 0;
}

void CPictureEx::Stop() {
    if (!thread_) return;
    // Shown returns on the flag; the event cuts short a wait already running.
    image_->stop = 1;
    SetEvent(image_->stopEvent.get());
    // The wait is bounded so that the UI thread cannot hang on an animation that does not end.
    const DWORD waited = WaitForSingleObject(thread_.get(), kStopWaitMs);
    thread_.reset();
    // A thread that has not ended keeps its stop request; it holds its own
    // share of the image, so freeing the control's share is safe.
    if (waited != WAIT_OBJECT_0) return;
    // The flag and the event are cleared only after the thread has ended, ready for the next Draw.
    ResetEvent(image_->stopEvent.get());
    image_->stop = 0;
}

// Stop comes before image_.reset, so the control's share is dropped only after the thread was
// asked to end.
void CPictureEx::UnLoad() {
    Stop();
    image_.reset();
    still_.Clear();
    width_ = height_ = 0;
    isGif_ = false;
}

// A still picture, or a one-frame GIF, reports 0 because no animation plays.
int CPictureEx::FrameCount() const {
    if (!image_ || image_->gif.frames.size() < 2) return 0;
    return static_cast<int>(image_->gif.frames.size());
}

int CPictureEx::ShownFrame() const { return image_ ? image_->shownFrame.load() : -1; }

// True only while the handle exists and the thread has not ended; a finished one-pass animation
// reads false even before Stop clears thread_.
bool CPictureEx::Animating() const { return thread_ && WaitForSingleObject(thread_.get(), 0) == WAIT_TIMEOUT; }

// Copies the pixels one to one to the window; with no pixels, BeginPaint and EndPaint still
// validate the area.
void CPictureEx::Paint(HWND hwnd) {
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(hwnd, &ps);
    if (image_ && !image_->pixels.empty()) {
        BITMAPINFO bmi = TopDown(image_->width, image_->height);
        StretchDIBits(dc, 0, 0, image_->width, image_->height, 0, 0, image_->width, image_->height,
                      image_->pixels.data(), &bmi, DIB_RGB_COLORS, SRCCOPY);
    }
    EndPaint(hwnd, &ps);
}

LRESULT CALLBACK CPictureEx::ControlProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
    auto* self = static_cast<CPictureEx*>(GetPropA(hwnd, kSelfProperty));
    // Without the property there is no object and no saved procedure, so the default procedure
    // answers.
    if (!self) return DefWindowProcA(hwnd, msg, wp, lp);
    // Read before handling, so the message still reaches the procedure that was in place at
    // Attach, even after WM_NCDESTROY detaches.
    WNDPROC previous = self->previousProc_;
    switch (msg) {
    case WM_PAINT:
        if (self->image_) {
            self->Paint(hwnd);
            return 0;
        }
        break;
    case WM_ERASEBKGND:
        // Nonzero tells the system the background is handled; Paint covers the picture's area
        // instead.
        if (self->image_) return 1;
        break;
    // TimerPacer::Shown posts this from the animation thread, so the repaint happens on the
    // control's own thread.
    case kFrameShown:
        InvalidateRect(hwnd, nullptr, FALSE);
        return 0;
    case WM_DESTROY:
        // The window goes: the animation must not outlive it.
        self->Stop();
        break;
    // This is the window's last message, so the procedure is put back and the property removed
    // here.
    case WM_NCDESTROY:
        self->Detach();
        break;
    default:
        break;
    }
    return CallWindowProcA(previous, hwnd, msg, wp, lp);
}

}  // namespace qx
