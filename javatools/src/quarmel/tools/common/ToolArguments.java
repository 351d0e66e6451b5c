package quarmel.tools.common;

import java.util.ArrayList;
import java.util.HashMap;
import java.util.List;
import java.util.Map;
import java.util.Set;

/**
 * Command-line arguments of the form "-name value", "-flag" and plain positional values.
 * The caller names the options that take a value and the flags it accepts; anything else
 * starting with a dash is refused.
 */
public final class ToolArguments {
    private final Map<String, String> values = new HashMap<>();
    private final Set<String> flags;
    private final List<String> flagsSeen = new ArrayList<>();
    private final List<String> positional = new ArrayList<>();

    public ToolArguments(String[] args, Set<String> valueOptions, Set<String> flags) {
        this.flags = flags;
        for (int i = 0; i < args.length; i++) {
            String arg = args[i];
            if (!arg.startsWith("-") || arg.length() == 1) {
                positional.add(arg);
            } else if (valueOptions.contains(arg)) {
                if (i + 1 >= args.length) {
                    throw new IllegalArgumentException("option " + arg + " needs a value");
                }
                if (values.put(arg, args[++i]) != null) {
                    throw new IllegalArgumentException("option " + arg + " is given twice");
                }
            } else if (flags.contains(arg)) {
                flagsSeen.add(arg);
            } else {
                throw new IllegalArgumentException("unknown option " + arg);
            }
        }
    }

    public boolean has(String flag) {
        if (!flags.contains(flag)) {
            throw new IllegalStateException("not a flag: " + flag);
        }
        return flagsSeen.contains(flag);
    }

    public String value(String option) {
        String value = values.get(option);
        if (value == null) {
            throw new IllegalArgumentException("option " + option + " is missing");
        }
        return value;
    }

    public String valueOr(String option, String fallback) {
        return values.getOrDefault(option, fallback);
    }

    public List<String> positional() {
        return positional;
    }
}
