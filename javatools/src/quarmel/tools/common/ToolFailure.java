package quarmel.tools.common;

/**
 * How a tool reports a failure: one line beginning with the tool's failure mark, then the
 * cause chain, and the exit status 1. The caller judges a run by the exit status and by that
 * mark, so both are given for every kind of failure, errors of the runtime included.
 */
public final class ToolFailure {
    private ToolFailure() {}

    /** Prints the failure and ends the tool with exit status 1. */
    public static void report(String mark, Throwable failure) {
        StringBuilder text = new StringBuilder(mark).append(": ").append(describe(failure));
        for (Throwable cause = failure.getCause(); cause != null; cause = cause.getCause()) {
            text.append(System.lineSeparator()).append("  caused by ").append(describe(cause));
        }
        System.out.println(text);
        System.out.flush();
        System.exit(1);
    }

    private static String describe(Throwable failure) {
        String message = failure.getMessage();
        String name = failure.getClass().getName();
        return message == null || message.isEmpty() ? name : name + ": " + message;
    }
}
