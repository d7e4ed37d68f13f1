#pragma once
// Removable media as the desktop mounts them (udisks): the volumes whose mount folder lies below
// /media/<user> or /run/media/<user>. They stand in for the drive letters of USB sticks and
// external disks.
#include <QList>
#include <QString>
#include <functional>
#include <optional>

namespace media {

// One mounted volume: its mount folder and its block device ("/dev/sdb1").
struct Volume {
    QString root;
    QString device;
};

// The removable media mounted now, in the order of their mount folders.
QList<Volume> removableMedia();
// The first of them; nothing when no medium is mounted.
std::optional<Volume> firstMedium();
// The removable medium that holds `path` (the one with the longest mount folder above it);
// nothing when the path lies on no removable medium.
std::optional<Volume> mediumOf(const QString& path);

// Tests: the volumes to look at instead of the system's mounted ones (every volume given counts
// as removable); an empty function gives the system's back.
void setVolumeSource(std::function<QList<Volume>()> source);

} // namespace media
