import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Quillbrook

// The frame of a screen: an app bar (back where the stack allows it, the title, `actions`),
// the content centred and at most Breakpoints.maxContentWidth wide (or the full width), and
// the loading, failed (with "Retry") and empty states, switched by `loadState`, a
// ScreenController.LoadState.
Page {
    id: scaffold
    property bool showBack: Navigator.depth > 1
    property bool fullWidth: false
    property int loadState: ScreenController.LoadState.Loaded
    property string emptyText
    property alias actions: actionRow.data
    default property alias content: body.data
    signal retry()

    background: Rectangle { color: Theme.background }

    header: ToolBar {
        objectName: "scaffoldAppBar"
        Material.background: Theme.primary
        Material.foreground: Theme.onPrimary
        RowLayout {
            anchors.fill: parent
            spacing: 4
            ToolButton {
                objectName: "backButton"
                visible: scaffold.showBack
                text: "\u2190"
                font.pixelSize: 20
                onClicked: Navigator.pop()
                Accessible.name: "Back"
                Accessible.onPressAction: clicked()
            }
            Label {
                objectName: "scaffoldTitle"
                Layout.fillWidth: true
                Layout.leftMargin: scaffold.showBack ? 0 : 16
                text: scaffold.title
                font.pixelSize: 20
                elide: Label.ElideRight
                Accessible.role: Accessible.Heading
                Accessible.name: text
            }
            Row {
                id: actionRow
                Layout.rightMargin: 8
            }
        }
    }

    Item {
        id: body
        objectName: "scaffoldContent"
        anchors.horizontalCenter: parent.horizontalCenter
        width: scaffold.fullWidth ? parent.width : Math.min(parent.width, Breakpoints.maxContentWidth)
        height: parent.height
        visible: scaffold.loadState === ScreenController.LoadState.Loaded
    }
    Loading {
        objectName: "scaffoldLoading"
        anchors.fill: parent
        visible: scaffold.loadState === ScreenController.LoadState.Loading
    }
    ConnectionFailedUI {
        anchors.fill: parent
        visible: scaffold.loadState === ScreenController.LoadState.ConnectionFailed
        onRetry: scaffold.retry()
    }
    Label {
        objectName: "scaffoldEmpty"
        anchors.centerIn: parent
        visible: scaffold.loadState === ScreenController.LoadState.Empty && text !== ""
        text: scaffold.emptyText
        color: Theme.onBackground
    }
}
