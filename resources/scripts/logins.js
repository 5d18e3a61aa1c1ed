// Runs in the program's own script world: the page's scripts see neither this code nor the channel, only
// the fields it reads and fills. It reports what a person typed into a sign-in form and fills the form
// when the program asks.
(function () {
    'use strict';
    var program = null;

    function shown(field) {
        if (!field || field.disabled || field.type === 'hidden')
            return false;
        var box = field.getBoundingClientRect();
        var style = window.getComputedStyle(field);
        return box.width > 0 && box.height > 0 && style.visibility !== 'hidden' && style.display !== 'none' &&
            Number(style.opacity) > 0;
    }

    function passwordField(scope) {
        var fields = (scope || document).querySelectorAll('input[type=password]');
        for (var i = 0; i < fields.length; ++i) {
            if (shown(fields[i]))
                return fields[i];
        }
        return null;
    }

    // The user name is the last shown text box before the password field, in its form when it has one.
    function userField(password) {
        var fields = (password.form || document).querySelectorAll('input');
        var found = null;
        for (var i = 0; i < fields.length && fields[i] !== password; ++i) {
            var type = (fields[i].type || 'text').toLowerCase();
            if ((type === 'text' || type === 'email' || type === 'tel') && shown(fields[i]))
                found = fields[i];
        }
        return found;
    }

    function note(scope, submitted) {
        var password = program && passwordField(scope);
        if (!password || !password.value)
            return;
        var user = userField(password);
        program.noteLogin(location.href, user ? user.value : '', password.value, submitted);
    }

    function put(field, value) {
        if (!field)
            return;
        field.value = value;
        field.dispatchEvent(new Event('input', {bubbles: true}));
        field.dispatchEvent(new Event('change', {bubbles: true}));
    }

    // Called by the program only; it names the origin it means, and a page that has moved on is left alone.
    window.orvaneFillLogin = function (origin, user, password) {
        var field = location.origin === origin && passwordField(null);
        if (!field)
            return false;
        put(userField(field), user);
        put(field, password);
        return true;
    };

    // Values are read before the page's own handlers run, which may empty the fields.
    document.addEventListener('submit', function (event) { note(event.target, true); }, true);
    document.addEventListener('click', function () { note(null, false); }, true);
    document.addEventListener('keydown', function (event) {
        if (event.key === 'Enter')
            note(null, false);
    }, true);
    document.addEventListener('change', function () { note(null, false); }, true);

    // Said once per page, also of a form the page's scripts add later, so a filled form is not filled again.
    var watcher = new MutationObserver(announceForm);
    function announceForm() {
        if (!program || !passwordField(null))
            return;
        watcher.disconnect();
        program.loginFormShown(location.href);
    }

    new QWebChannel(qt.webChannelTransport, function (channel) {
        program = channel.objects.orvaneLogins;
        watcher.observe(document.documentElement, {childList: true, subtree: true, attributes: true});
        announceForm();
    });
})();
