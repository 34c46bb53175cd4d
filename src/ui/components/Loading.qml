import QtQuick
import QtQuick.Controls

// A centred busy indicator. It appears once the wait has lasted a moment, so a quick load does
// not flash a spinner; and it spins only while it is shown: a hidden one that kept running would
// keep the window redrawing.
Item {
    id: loading
    property bool waitedLongEnough: false
    onVisibleChanged: if (!visible) waitedLongEnough = false

    Timer {
        interval: 250
        running: loading.visible && !loading.waitedLongEnough
        onTriggered: loading.waitedLongEnough = true
    }
    BusyIndicator {
        anchors.centerIn: parent
        visible: loading.waitedLongEnough
        running: visible
        Accessible.name: qsTr("Loading")
    }
}
