import QtQuick
import QtQuick.Controls

// A centred busy indicator. It spins only while it is shown: a hidden one that kept running
// would keep the window redrawing.
Item {
    BusyIndicator {
        anchors.centerIn: parent
        running: visible
        Accessible.name: qsTr("Loading")
    }
}
