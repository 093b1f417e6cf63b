// The fields of each record under their names in the code, for the JSON
// views of json_fields.h. The records of the files carry their own field
// lists (core/field_list.h), the same lists that lay out their bytes; the
// records that only the loaded samples hold are listed here.
#pragma once

#include "core/calibration_records.h"
#include "core/comm_settings.h"
#include "core/data_info.h"
#include "core/field_list.h"
#include "core/loaded_samples.h"
#include "core/result_record.h"
#include "core/settings_record.h"

namespace qirel::inspect {

template <typename V, RecordOf<PeelPeakSet> R>
void Fields(V& v, R& p) {
    v("Peaks", p.Peaks);
    v("Count", p.Count);
}

}  // namespace qirel::inspect
