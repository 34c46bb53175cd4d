import QtQuick
import QtQuick.Controls
import Quillbrook

// What a screen shows for its ScreenController.LoadState: the content once Loaded, a busy
// indicator while Loading, the connection-failed view whose "Retry" emits retry(), and
// `emptyText` when Empty. A screen puts its own placeholder in `loadingView` (a skeleton) or
// `emptyView` in place of the defaults, and draws its named extra states (Failed,
// SessionExpired, NoContent; Blank shows nothing) in `otherView`. `contentStates` lists the
// states in which the content stays on show (a screen whose header stays above its
// placeholders). The pieces are named `names` + "Content", "Loading", "Empty".
Item {
    id: view
    property int loadState: ScreenController.LoadState.Loaded
    property string emptyText
    property string names: "state"
    property var contentStates: [ScreenController.LoadState.Loaded]
    property alias loadingView: loadingSlot.data
    property alias emptyView: emptySlot.data
    property alias otherView: otherSlot.data
    default property alias content: body.data
    signal retry()

    readonly property bool basicState: loadState === ScreenController.LoadState.Loading
                                       || loadState === ScreenController.LoadState.Loaded
                                       || loadState === ScreenController.LoadState.Empty
                                       || loadState === ScreenController.LoadState.ConnectionFailed

    // Above the placeholders, for a screen whose content stays on show with them.
    Item {
        id: body
        objectName: view.names + "Content"
        z: 1
        anchors.fill: parent
        visible: view.contentStates.indexOf(view.loadState) >= 0
    }
    Item {
        id: loadingSlot
        anchors.fill: parent
        visible: view.loadState === ScreenController.LoadState.Loading
    }
    Loading {
        objectName: view.names + "Loading"
        anchors.fill: parent
        visible: loadingSlot.visible && loadingSlot.children.length === 0
    }
    Item {
        id: emptySlot
        anchors.fill: parent
        visible: view.loadState === ScreenController.LoadState.Empty
    }
    Label {
        objectName: view.names + "Empty"
        anchors.centerIn: parent
        visible: emptySlot.visible && emptySlot.children.length === 0 && text !== ""
        text: view.emptyText
        color: Theme.onBackground
    }
    ConnectionFailedUI {
        anchors.fill: parent
        visible: view.loadState === ScreenController.LoadState.ConnectionFailed
        onRetry: view.retry()
    }
    Item {
        id: otherSlot
        anchors.fill: parent
        visible: !view.basicState
    }
}
