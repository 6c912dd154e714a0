// The data source through which libjpeg reads a JPEG picture straight from its module records
// (the layout of picture_records.h), one record at a time through read slot 0.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>

#include <jpeglib.h>

#include "store/pdb_file.h"

namespace kel {

// libjpeg's source manager followed by our own fields. It lives in libjpeg's permanent pool of
// the decompression object, so it holds nothing that needs destroying.
struct JpegRecordSource {
    jpeg_source_mgr pub;  // first, so that libjpeg's pointer to it is a pointer to the whole
    PdbFile* document;
    std::uint16_t firstRecord;
    std::uint16_t currentRecord;
    // Picture bytes after those of the current record.
    std::uint32_t remaining;
    // The size and data of the record last read (what of it belongs to the picture).
    std::uint32_t recordSize;
    const std::uint8_t* recordData;
    // How often the end-of-image marker was handed over because the data had run out.
    std::uint32_t endMarkersGiven;
};

// Makes the decompression object read the picture that starts at record first of the document:
// allocates the source once per decompression object (later calls reuse it) and installs its
// callbacks: init reads the first record and hands over its data after the total length; fill
// hands over the next record, never more than the total; skip skips through records; restarts
// are resynchronised by libjpeg's own jpeg_resync_to_restart; term releases the record.
//
// When the data has run out (or a record cannot be read), fill hands over the end-of-image
// marker FF D9 once, which ends a stream that lacks only its marker; asked again, it raises
// libjpeg's "premature end of input" error. Empty records are passed over: fill never reports
// an empty buffer. Must be called where the decompression object's error manager can return.
void InstallJpegRecordSource(j_decompress_ptr cinfo, PdbFile& document, std::uint16_t first);

}  // namespace kel
