import QtQuick
import QtQuick.Controls
import Quillbrook

// Over a saved copy shown while the backend cannot be reached: what it is and since when, and
// "Retry", which runs `retry`.
Rectangle {
    id: banner
    property alias text: label.text
    signal retry()
    objectName: "offlineBanner"
    height: 48
    color: Theme.primaryContainer

    Label {
        id: label
        objectName: "offlineBannerText"
        anchors.left: parent.left; anchors.leftMargin: 16
        anchors.right: retryButton.left; anchors.rightMargin: 8
        anchors.verticalCenter: parent.verticalCenter
        color: Theme.onPrimaryContainer
        elide: Text.ElideRight
        Accessible.name: text
    }
    Button {
        id: retryButton
        objectName: "offlineRetryButton"
        anchors.right: parent.right; anchors.rightMargin: 8
        anchors.verticalCenter: parent.verticalCenter
        text: qsTr("Retry")
        flat: true
        onClicked: banner.retry()
        Accessible.name: text
        Accessible.onPressAction: clicked()
    }
}
