import QtQuick
import QtWebEngine

// Compiling this loads the web engine's module and libraries, and nothing more: an enum is no
// profile and starts no helper process.
QtObject {
    readonly property int cacheKind: WebEngineProfile.MemoryHttpCache
}
