import QtQuick
import Quillbrook

// Opens addresses in the web view sheet (macOS), loading the sheet with its first use.
Loader {
    id: launcher
    property url address
    signal closed()
    active: false
    source: "qrc:/qt/qml/Quillbrook/components/WebViewSheet.qml"

    function launch(url) {
        address = url
        if (item)
            item.open()
        else
            active = true
    }
    onLoaded: {
        item.address = Qt.binding(function() { return launcher.address })
        item.closed.connect(launcher.closed)
        item.open()
    }
}
