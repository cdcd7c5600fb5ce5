#pragma once

#include "core/headroom.h"
#include "core/storage_format.h"

#include <QColor>

// The plan's colours, on screen and in the summary alike.
namespace PlanColors {

inline QColor format(StorageFormat format)
{
    return format == StorageFormat::Format4X ? QColor(0x00, 0x23, 0x46) : QColor(0xD9, 0x77, 0x06);
}

// Green when it fits, red when it does not, grey while no capacity is given.
inline QColor verdict(HeadroomVerdict::Status status)
{
    switch (status) {
    case HeadroomVerdict::Status::Fits:
        return QColor(0x2E, 0x7D, 0x32);
    case HeadroomVerdict::Status::Exceeds:
        return QColor(0xC6, 0x28, 0x28);
    case HeadroomVerdict::Status::NotGiven:
        break;
    }
    return QColor(0x66, 0x77, 0x88);
}

} // namespace PlanColors
