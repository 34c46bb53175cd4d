import QtQuick
import QtQuick.Controls

// Put inside a list or grid: pulling it down past its top and letting go asks for `refresh`.
Item {
    id: pull
    property Flickable view
    property bool refreshing: false
    signal refresh()
    readonly property real pulled: view ? view.originY - view.contentY - view.topMargin : 0
    anchors { top: parent.top; horizontalCenter: parent.horizontalCenter }
    width: 40; height: 40
    z: 10

    BusyIndicator {
        anchors.fill: parent
        visible: pull.enabled && (pull.refreshing || pull.pulled > 20)
        running: visible
        Accessible.name: qsTr("Refreshing")
    }
    Connections {
        target: pull.view
        enabled: pull.enabled
        function onDragEnded() {
            if (pull.pulled > 80)
                pull.refresh()
        }
    }
}
