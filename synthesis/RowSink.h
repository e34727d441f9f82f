#pragma once
// Where a pixel pass puts the rows it has finished, so that a run can hand
// them on as they come (to the image of a window, or to a file written row
// by row) instead of holding the whole image.

#include <cstdint>

namespace frangeur {

class RowSink {
  public:
    virtual ~RowSink() = default;
    // Rows y0 .. y0 + count - 1 of the C x C image, row after row: count x C
    // colours 0x00BBGGRR. Called in row order from row 0, every row once, on
    // the thread that started the run. May throw (a full disk, a stop): the
    // pass then ends with that exception.
    virtual void rows(int32_t y0, int32_t count, const uint32_t* colours) = 0;

    // Memory of the sink's own where the pass may write rows y0 .. y0 +
    // count - 1 itself (count x C colours), so that nothing is copied: rows()
    // then receives this very pointer once their turn comes. nullptr (the
    // default) when the sink has none; the pass then uses buffers of its
    // own. Called from any thread, for rows not yet handed on, so it must
    // not change the sink's state. Rows it gave room for may be left partly
    // written when the pass ends early.
    virtual uint32_t* room(int32_t y0, int32_t count) {
        (void)y0;
        (void)count;
        return nullptr;
    }
};

} // namespace frangeur
