import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import Quillbrook

// The web views are Loader components typed only at run time; qmllint 6.4 cannot follow them,
// so the lines that read them (and the ids they reach) carry their own suppression.

// The web page of a recorded video, in the web view this platform uses: the desktop view under
// an app bar with the title (Windows, Linux), an in-page view with a back button (Android, iOS),
// or the web view sheet over an empty page (macOS), whose closing closes the page. The page
// asks for landscape while it is shown and for portrait when it goes.
ScreenScaffold {
    id: screen
    objectName: "WebviewVideoPlayerPage"
    property string viewUrl
    property bool leaving: false
    fullWidth: true
    readonly property int form: formOf.form
    readonly property Item view: webView.item // qmllint disable type
    background: Rectangle { color: screen.form === WebviewVideoPlayerController.Form.Desktop ? Theme.background : Theme.media }

    WebviewVideoPlayerController { id: formOf }

    Component.onCompleted: {
        // Only the desktop form has an app bar (with the title and its back).
        header.visible = form === WebviewVideoPlayerController.Form.Desktop
        if (!leaving)
            DeviceServices.requestLandscape()
        if (form === WebviewVideoPlayerController.Form.Sheet)
            sheet.active = true
    }
    Component.onDestruction: DeviceServices.requestPortrait()

    function leave() {
        leaving = true
        DeviceServices.requestPortrait()
        Navigator.pop()
    }

    Loader {
        id: webView
        anchors.fill: parent
        active: screen.form !== WebviewVideoPlayerController.Form.Sheet
        sourceComponent: GuardedWebView {
            objectName: "videoWebView"
            address: screen.viewUrl // qmllint disable unqualified
            backgroundColor: screen.form === WebviewVideoPlayerController.Form.Desktop ? Theme.background : Theme.media // qmllint disable unqualified
            settings.playbackRequiresUserGesture: true
            settings.javascriptEnabled: true
            // Pop-up windows are denied: a request nobody opens is dropped.
            onNewWindowRequested: function(request) {}
            Accessible.name: screen.title // qmllint disable unqualified
        }
    }

    // The shared loading indicator while the page loads.
    Loading {
        objectName: "videoPageLoading"
        anchors.fill: parent
        visible: screen.view !== null && screen.view.loading && !screen.view.showsError // qmllint disable type
    }

    // Android and iOS: the back button over the view.
    Rectangle {
        visible: screen.form === WebviewVideoPlayerController.Form.Embedded
        x: 8; y: 8
        width: 40; height: 40
        color: Theme.onMedia
        ToolButton {
            objectName: "webPlayerBack"
            anchors.fill: parent
            text: "\u2190"
            font.pixelSize: 20
            Material.foreground: Theme.media
            onClicked: screen.leave()
            Accessible.role: Accessible.Button
            Accessible.name: qsTr("Back")
            Accessible.onPressAction: clicked()
        }
    }

    Loader {
        id: sheet
        active: false
        source: "qrc:/qt/qml/Quillbrook/components/WebViewSheet.qml"
        onLoaded: {
            item.address = screen.viewUrl
            item.closed.connect(function() { if (!screen.leaving) screen.leave() })
            item.open()
        }
    }
}
