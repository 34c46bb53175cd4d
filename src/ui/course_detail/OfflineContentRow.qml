import QtQuick
import QtQuick.Controls
import Quillbrook

// A content of the saved copy that opens only with the backend: its title, a muted badge and
// "Needs a connection" under it.
ContentItemRow {
    id: row
    objectName: "offlineContentRow"
    badgeColor: Theme.onSurfaceVariant
    subtitle: qsTr("Needs a connection")

    Label {
        anchors.centerIn: parent
        text: "\u2715"
        color: Theme.surface
        font.pixelSize: 14
    }
}
