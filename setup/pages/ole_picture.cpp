/*
 * Decodes pictures with the OLE picture loader, from a file or from a memory buffer. Both are
 * copied into a movable global memory block that LoadGlobal wraps in a stream. LoadGlobal also
 * records the HIMETRIC size and converts it to screen pixels. Each load begins with Clear, so a
 * failed load leaves the object empty. Draw renders at the stored pixel size, and Stretch fits the
 * picture to a rectangle.
 */
#include "setup/pages/ole_picture.h"

#include "setup/base/file_system.h"
#include "setup/base/table_limits.h"

#include <cstring>

namespace qx::pages {

int HimetricToPixels(long himetric, int pixelsPerInch) {
    // HIMETRIC is 0.01 mm, so an inch is 2540 units and adding 1270 rounds to nearest; 26458 at 96
    // dpi gives (2539968 + 1270) / 2540 = 1000. The 64-bit product cannot overflow.
    return static_cast<int>((static_cast<long long>(himetric) * pixelsPerInch + 1270) / 2540);
}

void OlePicture::Clear() {
    picture_.reset();
    himetricWidth_ = himetricHeight_ = 0;
    width_ = height_ = 0;
}

bool OlePicture::Load(const std::string& path) {
    Clear();
    if (path.empty() || !FileExists(path)) return false;
    unique_file_handle file(CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                                        FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file) return false;
    DWORD size = GetFileSize(file.get(), nullptr);
    // Only the low size word is read, so INVALID_FILE_SIZE marks failure; files over the limit are
    // refused before any allocation.
    if (size == 0 || size == INVALID_FILE_SIZE || size > kMaxPictureFileBytes) return false;
    unique_hglobal memory(GlobalAlloc(GMEM_MOVEABLE, size));
    if (!memory) return false;
    void* bytes = GlobalLock(memory.get());
    DWORD read = 0;
    // A short read counts as failure.
    BOOL ok = bytes && ReadFile(file.get(), bytes, size, &read, nullptr) && read == size;
    GlobalUnlock(memory.get());
    if (!ok) return false;
    // The memory block is freed when this returns, after LoadGlobal has released its stream.
    return LoadGlobal(memory.get(), size);
}

bool OlePicture::LoadMemory(const void* data, std::size_t size) {
    Clear();
    if (!data || size == 0 || size > kMaxPictureFileBytes) return false;
    unique_hglobal memory(GlobalAlloc(GMEM_MOVEABLE, size));
    if (!memory) return false;
    void* bytes = GlobalLock(memory.get());
    if (!bytes) return false;
    std::memcpy(bytes, data, size);
    GlobalUnlock(memory.get());
    return LoadGlobal(memory.get(), size);
}

bool OlePicture::LoadGlobal(HGLOBAL memory, std::size_t size) {
    IStream* raw = nullptr;
    // The stream does not free the memory; the caller does, after the stream is gone.
    if (FAILED(CreateStreamOnHGlobal(memory, FALSE, &raw))) return false;
    unique_com<IStream> stream(raw);
    IPicture* picture = nullptr;
    // The size fits a LONG because both loaders cap it at kMaxPictureFileBytes.
    if (FAILED(OleLoadPicture(stream.get(), static_cast<LONG>(size), FALSE, IID_IPicture,
                              reinterpret_cast<void**>(&picture))) || !picture)
        return false;
    picture_.reset(picture);
    picture_.get()->get_Width(&himetricWidth_);
    picture_.get()->get_Height(&himetricHeight_);
    // The pixel size uses the screen's dots per inch at load time, whatever device the picture is
    // later drawn on.
    HDC screen = GetDC(nullptr);
    width_ = HimetricToPixels(himetricWidth_, GetDeviceCaps(screen, LOGPIXELSX));
    height_ = HimetricToPixels(himetricHeight_, GetDeviceCaps(screen, LOGPIXELSY));
    ReleaseDC(nullptr, screen);
    return true;
}

void OlePicture::Draw(HDC dc, int x, int y, COLORREF background) const {
    if (!picture_) return;
    IPicture* p = picture_.get();
    HPALETTE palette = nullptr;
    OLE_HANDLE paletteHandle = 0;
    // A picture with its own palette has it selected and realised so its colours show; the old
    // palette is put back at the end.
    if (SUCCEEDED(p->get_hPal(&paletteHandle)) && paletteHandle) {
        palette = SelectPalette(dc, reinterpret_cast<HPALETTE>(static_cast<UINT_PTR>(paletteHandle)), FALSE);
        RealizePalette(dc);
    }
    DWORD attributes = 0;
    bool transparent = FAILED(p->get_Attributes(&attributes)) || (attributes & PICTURE_TRANSPARENT);
    if (!transparent) {
        // The source rectangle starts at the bottom with a negative height because HIMETRIC y runs
        // upward, which draws the picture upright.
        p->Render(dc, x, y, width_, height_, 0, himetricHeight_, himetricWidth_, -himetricHeight_, nullptr);
    } else {
        unique_memory_dc memory(CreateCompatibleDC(dc));
        unique_hbitmap bitmap(CreateCompatibleBitmap(dc, width_, height_));
        // When the off-screen DC or bitmap cannot be made, nothing is drawn.
        if (memory && bitmap) {
            HGDIOBJ old = SelectObject(memory.get(), bitmap.get());
            RECT all{0, 0, width_, height_};
            unique_hbrush fill(CreateSolidBrush(background));
            // Filling first gives the transparent parts the caller's background before the whole
            // rectangle is copied out.
            FillRect(memory.get(), &all, fill.get());
            p->Render(memory.get(), 0, 0, width_, height_, 0, himetricHeight_, himetricWidth_, -himetricHeight_,
                      nullptr);
            BitBlt(dc, x, y, width_, height_, memory.get(), 0, 0, SRCCOPY);
            SelectObject(memory.get(), old);
        }
    }
    if (palette) SelectPalette(dc, palette, FALSE);
}

void OlePicture::Stretch(HDC dc, const RECT& target) const {
    if (!picture_) return;
    OLE_HANDLE handle = 0;
    short type = PICTYPE_NONE;
    picture_.get()->get_Type(&type);
    // Bitmap pictures are stretched from their own handle, using the full bitmap as source;
    // COLORONCOLOR drops removed rows instead of blending them.
    if (type == PICTYPE_BITMAP && SUCCEEDED(picture_.get()->get_Handle(&handle)) && handle) {
        HBITMAP bitmap = reinterpret_cast<HBITMAP>(static_cast<UINT_PTR>(handle));
        BITMAP info{};
        GetObjectA(bitmap, sizeof info, &info);
        unique_memory_dc memory(CreateCompatibleDC(dc));
        HGDIOBJ old = SelectObject(memory.get(), bitmap);
        int oldMode = SetStretchBltMode(dc, COLORONCOLOR);
        StretchBlt(dc, target.left, target.top, target.right - target.left, target.bottom - target.top,
                   memory.get(), 0, 0, info.bmWidth, info.bmHeight, SRCCOPY);
        SetStretchBltMode(dc, oldMode);
        // The picture's bitmap is deselected before the memory DC is deleted.
        SelectObject(memory.get(), old);
        return;
    }
    // Metafiles and icons have no bitmap; the loader draws them to size.
    picture_.get()->Render(dc, target.left, target.top, target.right - target.left, target.bottom - target.top, 0,
                           himetricHeight_, himetricWidth_, -himetricHeight_, nullptr);
}

}  // namespace qx::pages
